/*
 * Checks the field values of a spec tree, and builds such trees into a scene in slices that can be
 * spread over frames. CheckValues reads values without a target and hands a fault to Fail.
 * SpecBuilder flattens its trees into lists of objects and components, and Build creates objects
 * before it writes fields, because a field may refer to an object later in the tree. built_ joins
 * the two phases by mapping a spec to the id of its scene object.
 */
#include "platform/content/spec_builder.h"

#include "platform/content/failure.h"
#include "platform/log.h"

namespace rw::content {
namespace {

// A parent is listed before its children, because CreateObject looks up the parent's id in built_.
void CollectObjects(const ObjectSpec& spec, std::vector<const ObjectSpec*>& out) {
  out.push_back(&spec);
  for (const auto& child : spec.children) CollectObjects(*child, out);
}

std::string FieldLocation(const FieldValue& value, const ObjectSpec& owner,
                          const ComponentType& type, const ValueError& error) {
  return value.scope->file + ": object " + Quoted(owner.Path()) + ", component " +
         Quoted(type.name) + ", field " + Quoted(value.field->name + error.where) + ": " +
         error.text;
}

void CheckTree(ValueReader& reader, ObjectSpec& spec) {
  for (ComponentSpec& component : spec.components) {
    for (FieldValue& value : component.values) {
      // A value that has passed is not read again when the same tree is checked a second time.
      if (value.checked) continue;
      if (auto error = reader.Read(*value.field->type, *value.value, nullptr, spec, *value.scope)) {
        Fail(error->kind, FieldLocation(value, spec, *component.type, *error));
      }
      value.checked = true;
    }
  }
  for (auto& child : spec.children) CheckTree(reader, *child);
}

}  // namespace

void CheckValues(const ComponentRegistry& registry, TemplateLoader& templates, ObjectSpec& root) {
  ValueReader reader(registry, templates);
  CheckTree(reader, root);
}

SpecBuilder::SpecBuilder(const ComponentRegistry& registry, std::shared_ptr<TemplateStore> store,
                         std::vector<const ObjectSpec*> tops, Transform* parent, bool hideTops)
    : registry_(registry),
      store_(std::move(store)),
      tops_(std::move(tops)),
      parent_(parent),
      hideTops_(hideTops) {
  for (const ObjectSpec* top : tops_) CollectObjects(*top, objects_);
  for (const ObjectSpec* object : objects_) {
    for (std::size_t i = 0; i < object->components.size(); ++i) components_.push_back({object, i});
  }
}

// Both loops draw on one budget: with 5 units, 3 objects left and 4 components, a call creates 3
// objects and writes 2 components, and the next call resumes at the third component.
bool SpecBuilder::Build(Scene& scene, std::size_t budget) {
  for (; budget > 0 && nextObject_ < objects_.size(); --budget) {
    CreateObject(scene, *objects_[nextObject_++]);
  }
  for (; budget > 0 && nextComponent_ < components_.size(); --budget) {
    WriteFields(scene, components_[nextComponent_++]);
  }
  return workDone() == workCount();
}

void SpecBuilder::CreateObject(Scene& scene, const ObjectSpec& spec) {
  const bool top = std::find(tops_.begin(), tops_.end(), &spec) != tops_.end();
  Transform* parent = parent_;
  if (!top) {
    SceneObject* parentObject = scene.Resolve(built_.at(spec.parent));
    // A parent removed during a load over several frames takes its subtree along.
    if (!parentObject) return;
    parent = &parentObject->transform;
  }
  SceneObject& object = scene.CreateDormantObject(spec.name, parent);
  // Hiding overrides the flag of the tops alone; their descendants keep the authored one.
  object.SetActive(top && hideTops_ ? false : spec.active);
  object.SetTag(spec.tag);
  object.SetLayer(spec.layer);
  object.transform.localPosition = spec.position;
  object.transform.localRotation = Euler(spec.eulerDegrees);
  object.transform.localScale = spec.scale;
  for (const ComponentSpec& component : spec.components) {
    Component& added = component.type->add(object);
    if (!component.enabled) added.enabled = false;
  }
  built_[&spec] = object.id();
}

void SpecBuilder::WriteFields(Scene& scene, const ComponentWork& work) {
  // The id is resolved again here because the object may have been removed since an earlier slice;
  // its fields are then skipped.
  auto found = built_.find(work.object);
  SceneObject* object = found == built_.end() ? nullptr : scene.Resolve(found->second);
  if (!object || work.index >= object->components().size()) return;
  Component& target = *object->components()[work.index];
  const ComponentSpec& component = work.object->components[work.index];
  ValueReader reader(registry_, scene, built_, store_);
  // A failed field is logged and the loop goes on, so the component's other fields are still
  // written.
  for (const FieldValue& value : component.values) {
    if (auto error = reader.Read(*value.field->type, *value.value,
                                 value.field->address(component.type->owner(target)), *work.object,
                                 *value.scope)) {
      // Checked before anything was built; only objects removed mid-load get here.
      log::Error(FieldLocation(value, *work.object, *component.type, *error));
    }
  }
}

// Follows the order of tops_ and leaves out those not created yet, so the list can be shorter
// before Build has finished.
std::vector<ObjectId> SpecBuilder::BuiltTops() const {
  std::vector<ObjectId> ids;
  for (const ObjectSpec* top : tops_) {
    auto found = built_.find(top);
    if (found != built_.end()) ids.push_back(found->second);
  }
  return ids;
}

}  // namespace rw::content
