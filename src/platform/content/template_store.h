#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "platform/assets.h"
#include "platform/content/blueprint.h"
#include "platform/schema.h"

namespace rw::content {

struct TemplateStore;

/// A template read from content/templates. Handles to it share ownership of the whole
/// store, so templates may name each other (or themselves) in fields without cycles.
class JsonTemplate final : public ObjectTemplate {
 public:
  JsonTemplate(const ComponentRegistry& registry, std::string key,
               std::weak_ptr<TemplateStore> store)
      : registry_(registry), key_(std::move(key)), store_(std::move(store)) {}

  const std::string& name() const override { return key_; }
  SceneObject& BuildDormant(Scene& scene, Transform* parent) const override;
  const ComponentRegistry* registry() const override { return &registry_; }

  bool ready = false;  ///< read and checked
  std::unique_ptr<ObjectBlueprint> root;

 private:
  const ComponentRegistry& registry_;
  std::string key_;
  std::weak_ptr<TemplateStore> store_;
};

struct TemplateStore {
  explicit TemplateStore(const std::filesystem::path& contentDirectory)
      : assets(contentDirectory) {}

  std::map<std::string, std::unique_ptr<JsonTemplate>, std::less<>> templates;
  /// What the templates' asset fields name.
  Assets assets;
};

/// A handle that keeps the store alive.
inline TemplateRef MakeTemplateRef(const std::shared_ptr<TemplateStore>& store,
                                   const JsonTemplate* source) {
  return TemplateRef(std::shared_ptr<const ObjectTemplate>(store, source));
}

/// Reads templates on demand for the reader and the checker.
class TemplateLoader {
 public:
  virtual ~TemplateLoader() = default;
  /// The template at a content path, read and checked. For an instance (an object tree
  /// copied into the file) it must be complete, so one that is still being read is a
  /// cycle; a field may name a template still being read. Throws LoadFailure.
  virtual const JsonTemplate& Require(std::string_view path, bool forInstance) = 0;
  /// The assets of the content being read.
  virtual Assets& assets() = 0;
};

}  // namespace rw::content
