/*
 * Logs content mistakes with the object's place in the scene, once for each object path and field.
 */
#include "weapons/content_errors.h"

#include <vector>

#include "platform/log.h"

namespace rw {

std::string ObjectPath(const SceneObject& object) {
  std::vector<const SceneObject*> chain;
  // The walk runs from the object up to its root, so the names are joined in reverse to read root
  // first.
  for (const Transform* at = &object.transform; at; at = at->parent())
    chain.push_back(&at->object());
  std::string path;
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    if (!path.empty()) path += '/';
    path += (*it)->name;
  }
  return path;
}

void ContentErrors::Report(const Component& owner, std::string_view type, std::string_view field,
                           std::string_view problem) {
  const std::string where =
      ObjectPath(owner.object()) + ": " + std::string(type) + "." + std::string(field);
  // The problem text is not part of the key: a second, different problem on the same field stays
  // silent.
  if (!reported_.insert(where).second) return;
  log::Error("content error: " + where + ": " + std::string(problem));
}

}  // namespace rw
