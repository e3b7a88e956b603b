#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/component.h"
#include "platform/scene/object_id.h"
#include "platform/scene/transform.h"

namespace rw {

class Scene;

inline constexpr std::string_view kUntagged = "Untagged";
inline constexpr int kLayerCount = 32;

/// An entity of the scene: name, tag, layer, active flag, transform and components.
/// The scene owns it; keep a `Ref<SceneObject>` rather than a pointer across frames.
class SceneObject {
 public:
  SceneObject(const SceneObject&) = delete;
  SceneObject& operator=(const SceneObject&) = delete;
  ~SceneObject();

  std::string name;
  Transform transform;

  const std::string& tag() const { return tag_; }
  void SetTag(std::string_view tag);
  bool CompareTag(std::string_view tag) const { return tag_ == tag; }
  /// 0 to 31.
  int layer() const { return layer_; }
  void SetLayer(int layer);

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  /// Activating or deactivating runs OnEnable / OnDisable down the hierarchy; leaving
  /// the active hierarchy stops the routines this object runs.
  void SetActive(bool active);

  /// Attaches a new component. On an awake, active object its OnCreate and (if enabled)
  /// OnEnable run inside this call.
  template <class T, class... Args>
  T& AddComponent(Args&&... args);
  template <class T>
  T* GetComponent() const;
  template <class T>
  std::vector<T*> GetComponents() const;
  /// Searches this object, then its descendants depth first; inactive descendants only
  /// when asked.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  /// The same into `found`, emptied first, so a list kept between calls keeps its room.
  template <class T>
  void GetComponentsInChildren(std::vector<T*>& found, bool includeInactive = false) const;
  /// Searches this object, then its ancestors.
  template <class T>
  T* GetComponentInParent() const;
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  ObjectId id() const { return id_; }
  Scene& scene() const { return *scene_; }
  /// Increases with every object created; FindAllWithTag lists in this order.
  std::uint64_t creationOrder() const { return creationOrder_; }
  bool keptAcrossScenes() const { return kept_; }
  bool removalPending() const { return removing_; }
  /// Some component here reacts to trigger enter or exit, enabled or not. The physics
  /// world tracks only the overlaps that someone can hear of.
  bool handlesTriggers() const { return handlesTriggers_; }

 private:
  friend class Scene;
  friend class Transform;
  SceneObject(Scene& scene, ObjectId id, std::uint64_t creationOrder, std::string name);

  Component& Attach(std::unique_ptr<Component> component, std::uint8_t ticks);

  Scene* scene_;
  ObjectId id_;
  std::uint64_t creationOrder_;
  std::string tag_{kUntagged};
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool awake_ = true;      // false while a loader is still filling in fields
  bool removing_ = false;  // removal requested; it happens at the end of the frame
  bool removed_ = false;   // taken down; callbacks no longer run
  bool kept_ = false;
  bool handlesTriggers_ = false;
  std::uint32_t activationEpoch_ = 0;
  std::vector<std::unique_ptr<Component>> components_;
  const void* poolKey_ = nullptr;  // where the tree parks at its removal; roots only
  // While the tree is out of the scene the root owns the rest of it, in tree order; the
  // list keeps its room from one stay to the next.
  std::vector<std::unique_ptr<SceneObject>> outOfSceneMembers_;
};

}  // namespace rw
