/*
 * Copies, names and searches trees of object descriptions. Parents own their children, and each
 * child points back to its parent, which Path follows upwards.
 */
#include "platform/content/blueprint.h"

#include <utility>

namespace rw::content {

// Values still point into the original file's document, which their shared scope keeps alive.
std::unique_ptr<ObjectBlueprint> ObjectBlueprint::Clone(ObjectBlueprint* newParent) const {
  auto copy = std::make_unique<ObjectBlueprint>();
  copy->name = name;
  copy->tag = tag;
  copy->layer = layer;
  copy->active = active;
  copy->position = position;
  copy->eulerDegrees = eulerDegrees;
  copy->scale = scale;
  copy->ids = ids;
  copy->scopeRoots = scopeRoots;
  copy->components = components;
  copy->parent = newParent;
  for (const auto& child : children) copy->children.push_back(child->Clone(copy.get()));
  return copy;
}

// Below an unnamed top node, Health inside HUD gives "HUD/Health".
std::string ObjectBlueprint::Path() const {
  // The scene's own top node has no name and stays out of paths.
  if (!parent || (parent->name.empty() && !parent->parent)) return name;
  return parent->Path() + "/" + name;
}

const ObjectBlueprint* ObjectBlueprint::FindDescendant(std::string_view path) const {
  const ObjectBlueprint* at = this;
  std::size_t start = 0;
  // For "Head/Jaw" `start` goes 0, 5, 9 and the loop ends. An empty path looks for a child with an
  // empty name, not this object. Among siblings sharing a name the first is taken.
  while (at && start <= path.size()) {
    std::size_t slash = path.find('/', start);
    if (slash == std::string_view::npos) slash = path.size();
    std::string_view childName = path.substr(start, slash - start);
    const ObjectBlueprint* next = nullptr;
    for (const auto& child : at->children) {
      if (child->name == childName) {
        next = child.get();
        break;
      }
    }
    at = next;
    start = slash + 1;
  }
  return at;
}

ObjectBlueprint* ObjectBlueprint::FindDescendant(std::string_view path) {
  return const_cast<ObjectBlueprint*>(std::as_const(*this).FindDescendant(path));
}

}  // namespace rw::content
