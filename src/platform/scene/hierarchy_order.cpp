#include "platform/scene/hierarchy_order.h"

#include <algorithm>
#include <vector>

#include "platform/scene/scene_object.h"

namespace rw {
namespace {

std::vector<const SceneObject*> PathFromTop(const SceneObject& object) {
  std::vector<const SceneObject*> path;
  for (const SceneObject* at = &object; at;) {
    path.push_back(at);
    const Transform* parent = at->transform.parent();
    at = parent ? &parent->object() : nullptr;
  }
  std::reverse(path.begin(), path.end());
  return path;
}

std::size_t SiblingIndex(const SceneObject& object) {
  const std::vector<SceneObject*>& siblings = object.transform.parent()->children();
  return static_cast<std::size_t>(std::find(siblings.begin(), siblings.end(), &object) -
                                  siblings.begin());
}

}  // namespace

bool PrecedesInHierarchy(const SceneObject& a, const SceneObject& b) {
  if (&a == &b) return false;
  const std::vector<const SceneObject*> pathA = PathFromTop(a);
  const std::vector<const SceneObject*> pathB = PathFromTop(b);
  if (pathA.front() != pathB.front()) {
    return pathA.front()->creationOrder() < pathB.front()->creationOrder();
  }
  std::size_t depth = 1;
  while (depth < pathA.size() && depth < pathB.size() && pathA[depth] == pathB[depth]) ++depth;
  if (depth == pathA.size()) return true;  // `a` holds `b`
  if (depth == pathB.size()) return false;
  return SiblingIndex(*pathA[depth]) < SiblingIndex(*pathB[depth]);
}

bool PrecedesInHierarchy(const Component& a, const Component& b) {
  if (&a.object() != &b.object()) return PrecedesInHierarchy(a.object(), b.object());
  const auto& components = a.object().components();
  auto position = [&](const Component& component) {
    return std::find_if(components.begin(), components.end(),
                        [&](const auto& held) { return held.get() == &component; });
  };
  return position(a) < position(b);
}

}  // namespace rw
