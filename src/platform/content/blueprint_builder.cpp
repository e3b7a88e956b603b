/*
 * Checks the field values of blueprint trees and then creates scene objects from them in budgeted
 * steps. CheckValues runs first, while nothing exists yet, and throws on a bad value. The
 * BlueprintBuilder constructor flattens the trees into one list of objects and one of components;
 * Build walks the first to its end before starting the second. CreateObject records each new
 * object's id in `built_`, which WriteFields uses to find its target and to resolve references.
 */
#include "platform/content/blueprint_builder.h"

#include <algorithm>

#include "platform/content/failure.h"
#include "platform/log.h"

namespace rw::content {
namespace {

// Adds a parent before its children, the order CreateObject needs to find the parent in `built_`.
void CollectObjects(const ObjectBlueprint& blueprint, std::vector<const ObjectBlueprint*>& out) {
  out.push_back(&blueprint);
  for (const auto& child : blueprint.children) CollectObjects(*child, out);
}

std::string FieldLocation(const FieldValue& value, const ObjectBlueprint& owner,
                          const ComponentType& type, const ValueError& error) {
  return value.scope->file + ": object " + Quoted(owner.Path()) + ", component " +
         Quoted(type.name) + ", field " + Quoted(value.field->name + error.where) + ": " +
         error.text;
}

void CheckTree(ValueReader& reader, ObjectBlueprint& blueprint) {
  for (ComponentBlueprint& component : blueprint.components) {
    for (FieldValue& value : component.values) {
      if (value.checked) continue;
      // The null target makes this a check only, with nothing written. The flag is set after
      // success, so a value is not checked again on a later pass.
      if (auto error =
              reader.Read(*value.field->type, *value.value, nullptr, blueprint, *value.scope)) {
        Fail(error->kind, FieldLocation(value, blueprint, *component.type, *error));
      }
      value.checked = true;
    }
  }
  for (auto& child : blueprint.children) CheckTree(reader, *child);
}

}  // namespace

void CheckValues(const ComponentRegistry& registry, TemplateLoader& templates,
                 ObjectBlueprint& root) {
  ValueReader reader(registry, templates);
  CheckTree(reader, root);
}

BlueprintBuilder::BlueprintBuilder(const ComponentRegistry& registry,
                                   std::shared_ptr<TemplateStore> store,
                                   std::vector<const ObjectBlueprint*> tops, Transform* parent,
                                   bool hideTops)
    : registry_(registry),
      store_(std::move(store)),
      tops_(std::move(tops)),
      parent_(parent),
      hideTops_(hideTops) {
  sortedTops_ = tops_;
  // Sorted by address for the binary search in CreateObject; `tops_` keeps the given order for
  // BuiltTops.
  std::sort(sortedTops_.begin(), sortedTops_.end());
  for (const ObjectBlueprint* top : tops_) CollectObjects(*top, objects_);
  for (const ObjectBlueprint* object : objects_) {
    for (std::size_t i = 0; i < object->components.size(); ++i) components_.push_back({object, i});
  }
}

bool BlueprintBuilder::Build(Scene& scene, std::size_t budget) {
  // Both loops draw on one budget. With 3 objects, 2 components and a budget of 4, the first call
  // creates the three objects and fills one component, and the next call finishes. The cursors
  // advance even when an item is skipped, so an object removed in mid-load cannot stop the build
  // from completing.
  for (; budget > 0 && nextObject_ < objects_.size(); --budget) {
    CreateObject(scene, *objects_[nextObject_++]);
  }
  for (; budget > 0 && nextComponent_ < components_.size(); --budget) {
    WriteFields(scene, components_[nextComponent_++]);
  }
  return workDone() == workCount();
}

void BlueprintBuilder::CreateObject(Scene& scene, const ObjectBlueprint& blueprint) {
  const bool top = std::binary_search(sortedTops_.begin(), sortedTops_.end(), &blueprint);
  Transform* parent = parent_;
  if (!top) {
    SceneObject* parentObject = scene.Resolve(built_.at(blueprint.parent));
    // A parent removed during a load over several frames takes its subtree along.
    if (!parentObject) return;
    parent = &parentObject->transform;
  }
  SceneObject& object = scene.CreateDormantObject(blueprint.name, parent);
  // A hidden top ignores its authored flag here, so whoever activates it later must apply that
  // flag. Children get theirs at once.
  object.SetActive(top && hideTops_ ? false : blueprint.active);
  object.SetTag(blueprint.tag);
  object.SetLayer(blueprint.layer);
  object.transform.localPosition = blueprint.position;
  object.transform.localRotation = Euler(blueprint.eulerDegrees);
  object.transform.localScale = blueprint.scale;
  for (const ComponentBlueprint& component : blueprint.components) {
    // Components are added in blueprint order, since WriteFields finds them again by index.
    Component& added = component.type->add(object);
    if (!component.enabled) added.enabled = false;
  }
  built_[&blueprint] = object.id();
}

void BlueprintBuilder::WriteFields(Scene& scene, const ComponentWork& work) {
  auto found = built_.find(work.object);
  SceneObject* object = found == built_.end() ? nullptr : scene.Resolve(found->second);
  // The object may be gone or have fewer components by now, as the scene can change between calls
  // to Build; its fields are then skipped.
  if (!object || work.index >= object->components().size()) return;
  Component& target = *object->components()[work.index];
  const ComponentBlueprint& component = work.object->components[work.index];
  ValueReader reader(registry_, scene, built_, store_);
  for (const FieldValue& value : component.values) {
    // Here the reader gets the field's real address inside the component, so this pass does write
    // the value. An error is logged and the remaining fields are still filled.
    if (auto error = reader.Read(*value.field->type, *value.value,
                                 value.field->address(component.type->owner(target)), *work.object,
                                 *value.scope)) {
      // Checked before anything was built; only objects removed mid-load get here.
      log::Error(FieldLocation(value, *work.object, *component.type, *error));
    }
  }
}

std::vector<ObjectId> BlueprintBuilder::BuiltTops() const {
  std::vector<ObjectId> ids;
  for (const ObjectBlueprint* top : tops_) {
    auto found = built_.find(top);
    // Tops not yet created are left out, so before the build is complete the list can be shorter
    // than `tops_`.
    if (found != built_.end()) ids.push_back(found->second);
  }
  return ids;
}

}  // namespace rw::content
