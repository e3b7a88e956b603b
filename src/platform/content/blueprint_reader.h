#pragma once

#include <memory>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/content/blueprint.h"
#include "platform/content/template_store.h"

namespace rw::content {

/// Turns the objects of one file into descriptions: plain objects, template instances
/// with their overrides, children. Field values are looked up but not yet checked.
/// Throws LoadFailure.
class BlueprintReader {
 public:
  /// Objects nest at most this deep, counting template instances' own levels; shipped
  /// scenes use under ten.
  static constexpr std::size_t kMaxObjectDepth = 100;

  BlueprintReader(const ComponentRegistry& registry, TemplateLoader& templates,
                  std::shared_ptr<Scope> scope)
      : registry_(registry), templates_(templates), scope_(std::move(scope)) {}

  /// An object and its subtree under `parent` (null for a template file's root).
  std::unique_ptr<ObjectBlueprint> ReadObject(const nlohmann::json& value, ObjectBlueprint* parent);

 private:
  enum class Context { kPlain, kInstance, kOverride };

  void ReadProperties(ObjectBlueprint& blueprint, const nlohmann::json& value, Context context);
  void ReadTransform(ObjectBlueprint& blueprint, const nlohmann::json& value);
  void ReadComponents(ObjectBlueprint& blueprint, const nlohmann::json& value, Context context);
  void ReadOverrides(ObjectBlueprint& instance, const nlohmann::json& value);
  static std::string TooDeep();
  [[noreturn]] void FailAt(const ObjectBlueprint* blueprint, const std::string& text) const;
  [[noreturn]] void FailAt(const ObjectBlueprint& blueprint, const ComponentType& type,
                           const std::string& field, const std::string& text) const;

  const ComponentRegistry& registry_;
  TemplateLoader& templates_;
  std::shared_ptr<Scope> scope_;
  std::set<std::string, std::less<>> ids_;
};

}  // namespace rw::content
