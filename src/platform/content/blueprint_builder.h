#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/content/blueprint.h"
#include "platform/content/template_store.h"
#include "platform/content/value_reader.h"

namespace rw::content {

/// Checks every field value of a tree that has not been checked where it was authored.
/// Throws LoadFailure naming the file, object, component and field.
void CheckValues(const ComponentRegistry& registry, TemplateLoader& templates,
                 ObjectBlueprint& root);

/// Creates the objects of checked descriptions, a budget of work at a time: first every
/// object with its components (one unit per object), then the fields of each component
/// (one unit per component), so references find everything they name.
class BlueprintBuilder {
 public:
  /// `tops` are built under `parent`, which must outlive the build; with `hideTops` they
  /// stay inactive until the caller activates them, so a scene built over several frames
  /// shows nothing half-made.
  BlueprintBuilder(const ComponentRegistry& registry, std::shared_ptr<TemplateStore> store,
                   std::vector<const ObjectBlueprint*> tops, Transform* parent, bool hideTops);

  std::size_t workCount() const { return objects_.size() + components_.size(); }
  std::size_t workDone() const { return nextObject_ + nextComponent_; }
  /// Returns true once everything is built.
  bool Build(Scene& scene, std::size_t budget);
  /// The scene objects of the tops, in order; ids of removed ones stay and resolve to null.
  std::vector<ObjectId> BuiltTops() const;

 private:
  struct ComponentWork {
    const ObjectBlueprint* object;
    std::size_t index;
  };

  void CreateObject(Scene& scene, const ObjectBlueprint& blueprint);
  void WriteFields(Scene& scene, const ComponentWork& work);

  const ComponentRegistry& registry_;
  std::shared_ptr<TemplateStore> store_;
  std::vector<const ObjectBlueprint*> tops_;
  std::vector<const ObjectBlueprint*> sortedTops_;  // to tell a top from a child at once
  Transform* parent_;
  bool hideTops_;
  std::vector<const ObjectBlueprint*> objects_;  // parents before children
  std::vector<ComponentWork> components_;
  std::size_t nextObject_ = 0;
  std::size_t nextComponent_ = 0;
  BuiltObjects built_;
};

}  // namespace rw::content
