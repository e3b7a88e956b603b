/*
 * Looks up the tables schema.h fills in, by scanning them in registration order, and guards the
 * rule that a content name and a C++ class each belong to one entry. Entries are held through
 * unique_ptr, so pointers handed out stay valid as later types are added.
 */
#include <stdexcept>

#include "platform/schema.h"

namespace rw {

const FieldInfo* ComponentType::FindField(std::string_view fieldName) const {
  for (const FieldInfo& field : fields) {
    if (field.name == fieldName) return &field;
  }
  return nullptr;
}

const MethodInfo* ComponentType::FindMethod(std::string_view methodName) const {
  for (const MethodInfo& method : methods) {
    if (method.name == methodName) return &method;
  }
  return nullptr;
}

// Both checks run before the push, so a refused type leaves the registry as it was.
void ComponentRegistry::Insert(std::unique_ptr<ComponentType> type) {
  if (Find(type->name)) {
    throw std::logic_error("component type '" + type->name + "' registered twice");
  }
  if (TypeOf(type->type)) {
    throw std::logic_error("component type '" + type->name + "' is already registered as '" +
                           TypeOf(type->type)->name + "'");
  }
  types_.push_back(std::move(type));
}

const ComponentType* ComponentRegistry::Find(std::string_view name) const {
  for (const auto& type : types_) {
    if (type->name == name) return type.get();
  }
  return nullptr;
}

// typeid on a reference gives the dynamic class, so a subclass never matches its base's entry.
const ComponentType* ComponentRegistry::TypeOf(const Component& component) const {
  return TypeOf(std::type_index(typeid(component)));
}

const ComponentType* ComponentRegistry::TypeOf(std::type_index type) const {
  for (const auto& registered : types_) {
    if (registered->type == type) return registered.get();
  }
  return nullptr;
}

std::vector<const ComponentType*> ComponentRegistry::types() const {
  std::vector<const ComponentType*> all;
  for (const auto& type : types_) all.push_back(type.get());
  return all;
}

}  // namespace rw
