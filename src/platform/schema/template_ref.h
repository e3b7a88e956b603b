#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/math.h"

namespace rw {

class ComponentRegistry;
class Scene;
class SceneObject;
class Transform;

/// An authored object tree that can be copied into a scene.
class ObjectTemplate {
 public:
  virtual ~ObjectTemplate() = default;
  /// The template's content path ("zombies/walker") or, for code-built ones, their name.
  virtual const std::string& name() const = 0;
  /// Builds a copy of the tree as dormant objects under `parent`, every field set and no
  /// callback run yet.
  virtual SceneObject& BuildDormant(Scene& scene, Transform* parent) const = 0;
  /// The types its components were built from; null when they did not all come from one
  /// (a template assembled in code), which keeps its copies out of pools.
  virtual const ComponentRegistry* registry() const { return nullptr; }
};

/// A shared handle to a template; empty means "none authored".
class TemplateRef {
 public:
  TemplateRef() = default;
  explicit TemplateRef(std::shared_ptr<const ObjectTemplate> source) : source_(std::move(source)) {}

  /// A template whose copies `build` fills in, starting from an empty dormant root named
  /// `name`: templates for tests and for objects assembled in code.
  static TemplateRef FromBuilder(std::string name, std::function<void(SceneObject& root)> build);

  const ObjectTemplate* get() const { return source_.get(); }
  explicit operator bool() const { return source_ != nullptr; }
  /// Empty for an empty handle.
  const std::string& name() const;

  friend bool operator==(const TemplateRef& a, const TemplateRef& b) {
    return a.source_ == b.source_;
  }

 private:
  std::shared_ptr<const ObjectTemplate> source_;
};

/// Copies the template into the scene at a world position and rotation, under `parent`
/// when given. OnCreate and OnEnable of the copy's active objects run inside this call.
/// Returns null for an empty template.
SceneObject* Instantiate(Scene& scene, const TemplateRef& source, Vector3 position,
                         Quaternion rotation, Transform* parent = nullptr);
/// Copies the template keeping its authored local transform, under `parent` when given.
SceneObject* Instantiate(Scene& scene, const TemplateRef& source, Transform* parent = nullptr);

}  // namespace rw
