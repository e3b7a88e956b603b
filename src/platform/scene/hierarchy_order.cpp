/*
 * Compares two objects by climbing parent links until their branches meet, then comparing the two
 * objects just below that point: by creation order at the top level, by place in the child list
 * elsewhere. Components on different objects defer to that result; on one object their places in
 * its component list decide.
 */
#include "platform/scene/hierarchy_order.h"

#include <algorithm>
#include <vector>

#include "platform/scene/scene_object.h"

namespace rw {
namespace {

const SceneObject* ParentOf(const SceneObject& object) {
  const Transform* parent = object.transform.parent();
  return parent ? &parent->object() : nullptr;
}

std::size_t DepthOf(const SceneObject& object) {
  std::size_t depth = 0;
  for (const SceneObject* at = ParentOf(object); at; at = ParentOf(*at)) ++depth;
  return depth;
}

const SceneObject* AncestorAbove(const SceneObject& object, std::size_t levels) {
  const SceneObject* at = &object;
  // `levels` must not exceed the object's depth, since each round dereferences the parent found by
  // the last.
  for (; levels > 0; --levels) at = ParentOf(*at);
  return at;
}

std::size_t SiblingIndex(const SceneObject& object) {
  const std::vector<SceneObject*>& siblings = object.transform.parent()->children();
  return static_cast<std::size_t>(std::find(siblings.begin(), siblings.end(), &object) -
                                  siblings.begin());
}

}  // namespace

bool PrecedesInHierarchy(const SceneObject& a, const SceneObject& b) {
  if (&a == &b) return false;
  // Climb both to the same depth, then together until they share a parent: walks of the
  // parents only, as this runs inside sorts on every pointer move.
  const std::size_t depthA = DepthOf(a);
  const std::size_t depthB = DepthOf(b);
  const SceneObject* atA = AncestorAbove(a, depthA > depthB ? depthA - depthB : 0);
  const SceneObject* atB = AncestorAbove(b, depthB > depthA ? depthB - depthA : 0);
  // With `a` at depth 1 and `b` at depth 3, `b` climbs two levels. If that lands on `a`, then `a`
  // is the ancestor and 1 < 3 puts it first.
  if (atA == atB) return depthA < depthB;  // one holds the other
  // Equal depths make both reach the top together, where two null parents end the loop.
  while (ParentOf(*atA) != ParentOf(*atB)) {
    atA = ParentOf(*atA);
    atB = ParentOf(*atB);
  }
  if (!ParentOf(*atA)) return atA->creationOrder() < atB->creationOrder();
  // A shared parent exists here, as SiblingIndex requires.
  return SiblingIndex(*atA) < SiblingIndex(*atB);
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
