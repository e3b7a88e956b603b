#pragma once

// Copies of a template that come and go all game long (zombies, shot effects) reuse the
// object trees of earlier copies instead of building new ones: a removed copy is parked,
// and the next copy takes it back reset to exactly what a fresh build would be. Every
// component is rebuilt as new in place and its authored fields copied from a pristine,
// never awakened copy of the template (references into the tree bound to the same place
// in the reused one); objects get their authored name, tag, layer, active flag and
// transform back. A tree whose shape changed while it was in play (children or
// components added or taken away) is destroyed instead.

#include <cstddef>
#include <memory>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/math.h"
#include "platform/scene.h"
#include "platform/schema/template_ref.h"

namespace rw {

class ComponentRegistry;
struct ComponentType;
struct ValueType;

class TemplatePool final : public SceneSystem {
 public:
  /// The scene's pool; added on first use.
  static TemplatePool& Of(Scene& scene);
  explicit TemplatePool(Scene& scene) : scene_(&scene) {}

  /// Instantiate, reusing a parked tree of `source` when there is one. The copy parks
  /// when it is removed. A template assembled in code is instantiated as usual.
  SceneObject* Spawn(const TemplateRef& source, Vector3 position, Quaternion rotation,
                     Transform* parent = nullptr);
  /// Builds and parks copies until `count` are parked, so the first spawns build nothing.
  void Prewarm(const TemplateRef& source, std::size_t count);
  /// Copies of `source` parked for reuse.
  std::size_t ParkedCount(const TemplateRef& source) const;

 private:
  struct Pool {
    TemplateRef source;
    const ComponentRegistry* registry = nullptr;
    SceneObject* pristine = nullptr;          // held by the scene, never awakened
    std::vector<SceneObject*> objects;        // the pristine tree in tree order
    std::vector<ObjectId> ids;                // their ids while they were in the scene
    std::vector<const ComponentType*> types;  // of every component, in tree order
  };

  Pool* PoolOf(const TemplateRef& source);
  const Pool* FindPool(const TemplateRef& source) const;
  SceneObject* Reuse(Pool& pool, Transform* parent);
  void ResetComponents(Pool& pool, SceneObject& root);
  void CopyValue(const Pool& pool, const ValueType& type, void* to, const void* from);
  Component& Spare(const ComponentType& type);

  Scene* scene_;
  std::vector<std::unique_ptr<Pool>> pools_;
  std::unordered_map<std::type_index, std::unique_ptr<Component>> spares_;
  std::vector<SceneObject*> reused_;  // the tree being reset, in tree order
};

/// Whether two trees have the same shape: children and component types alike, object by
/// object in tree order.
bool SameShape(const SceneObject& a, const SceneObject& b);

}  // namespace rw
