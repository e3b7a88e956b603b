#include "platform/content/spec.h"

namespace rw::content {

std::unique_ptr<ObjectSpec> ObjectSpec::Clone(ObjectSpec* newParent) const {
  auto copy = std::make_unique<ObjectSpec>();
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

std::string ObjectSpec::Path() const {
  // The scene's own top node has no name and stays out of paths.
  if (!parent || (parent->name.empty() && !parent->parent)) return name;
  return parent->Path() + "/" + name;
}

}  // namespace rw::content
