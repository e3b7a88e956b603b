#pragma once

#include <memory>
#include <optional>
#include <string>
#include <unordered_map>

#include <nlohmann/json.hpp>

#include "platform/content.h"
#include "platform/content/blueprint.h"
#include "platform/content/template_store.h"

namespace rw::content {

struct ValueError {
  ContentError::Kind kind = ContentError::Kind::kInvalid;
  std::string where;  ///< inside the field: "[2].length"
  std::string text;
};

/// The scene objects built for the descriptions of one tree.
using BuiltObjects = std::unordered_map<const ObjectBlueprint*, ObjectId>;

/// Reads authored JSON values. Without a target it only checks them (and reads the
/// templates they name); with one it writes them into objects that exist.
class ValueReader {
 public:
  /// Checking: templates come from `loader`.
  ValueReader(const ComponentRegistry& registry, TemplateLoader& loader)
      : registry_(registry), loader_(&loader), assets_(&loader.assets()) {}
  /// Writing: references go to `built` objects of `scene`.
  ValueReader(const ComponentRegistry& registry, Scene& scene, const BuiltObjects& built,
              std::shared_ptr<TemplateStore> store)
      : registry_(registry),
        scene_(&scene),
        built_(&built),
        store_(std::move(store)),
        assets_(&store_->assets) {}

  std::optional<ValueError> Read(const ValueType& type, const nlohmann::json& value, void* target,
                                 const ObjectBlueprint& owner, Scope& scope);

 private:
  std::optional<ValueError> ReadReference(const ValueType& type, const nlohmann::json& value,
                                          void* target, const ObjectBlueprint& owner, Scope& scope);
  std::optional<ValueError> ReadTemplate(const nlohmann::json& value, void* target, Scope& scope);
  std::optional<ValueError> ReadUiEvent(const nlohmann::json& value, void* target,
                                        const ObjectBlueprint& owner, Scope& scope);
  SceneObject* Built(const ObjectBlueprint& blueprint) const;

  const ComponentRegistry& registry_;
  TemplateLoader* loader_ = nullptr;
  Scene* scene_ = nullptr;
  const BuiltObjects* built_ = nullptr;
  std::shared_ptr<TemplateStore> store_;
  Assets* assets_;
};

/// How a JSON value reads in messages: "a string \"red\"", "an array of 2", "null".
std::string Describe(const nlohmann::json& value);

}  // namespace rw::content
