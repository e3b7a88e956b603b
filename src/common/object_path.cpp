/*
 * Builds an object's slash-separated path by climbing its parents, and finds an object by name by
 * descending through children.
 */
#include "common/object_path.h"

#include <vector>

namespace rw {

std::string ObjectPath(const SceneObject& object) {
  std::vector<const SceneObject*> chain;
  // Climbing gives the leaf first, hence the reversed walk below.
  for (const Transform* at = &object.transform; at; at = at->parent())
    chain.push_back(&at->object());
  std::string path;
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    if (!path.empty()) path += '/';
    path += (*it)->name;
  }
  return path;
}

SceneObject* FindNamed(SceneObject& root, std::string_view name) {
  if (root.name == name) return &root;
  for (SceneObject* child : root.transform.children()) {
    // The first match ends the search, so later duplicates are never returned.
    if (SceneObject* found = FindNamed(*child, name)) return found;
  }
  return nullptr;
}

}  // namespace rw
