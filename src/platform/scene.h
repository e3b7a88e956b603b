#pragma once

// The scene: a slot table of scene objects with their components, the frame loop that
// calls them, and the services (systems) they reach through it.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/random.h"
#include "platform/scene/component.h"
#include "platform/scene/object_id.h"
#include "platform/scene/ref.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/scene_system.h"
#include "platform/scene/transform.h"
#include "platform/scheduling.h"

namespace rw {

class Scene final : private ObjectLiveness {
 public:
  explicit Scene(std::uint64_t seed = 1);
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  /// A new, active object, under `parent` when given.
  SceneObject& CreateObject(std::string name, Transform* parent = nullptr);
  /// A new object whose components get no callbacks until `Awaken`; loaders fill in the
  /// fields of a whole tree first. Children of a dormant object are dormant too.
  SceneObject& CreateDormantObject(std::string name, Transform* parent = nullptr);
  /// Runs OnCreate and OnEnable on the active objects of a dormant tree, parents first.
  void Awaken(SceneObject& root);

  /// Removes the object and its children at the end of the frame in which `delay`
  /// seconds of game time have passed (0: this frame).
  void Remove(SceneObject& object, float delay = 0);
  /// The object's tree survives scene changes.
  void KeepAcrossScenes(SceneObject& object);
  /// Removes, at the end of this frame, every top-level object not kept across scenes.
  void RemoveAllNotKept();

  // Pooled trees (TemplatePool builds on these): a tree whose root is marked is parked at
  // its removal instead of being destroyed, and can later be taken back, reset and
  // readmitted. A parked or held tree is out of the scene: no id, no callbacks.

  /// At its removal the tree under `root` is parked under `key` rather than destroyed.
  void MarkPooled(SceneObject& root, const void* key);
  /// Takes a dormant, never awakened tree out of the scene without a callback and holds it.
  SceneObject& Detach(SceneObject& root);
  /// Parks a held tree under `key`.
  void Park(SceneObject& heldRoot, const void* key);
  /// Holds one of the trees parked under `key`, components as their removal left them;
  /// null when there is none.
  SceneObject* TakeParked(const void* key);
  std::size_t ParkedCount(const void* key) const;
  /// Puts a held tree back as dormant objects with new ids under `parent`, each object's
  /// name, tag, layer, active flag and transform set as in `pristine`, a held tree of the
  /// same shape (children and components alike, object by object).
  SceneObject& Readmit(SceneObject& heldRoot, const SceneObject& pristine, Transform* parent);
  /// Destroys a held tree.
  void Discard(SceneObject& heldRoot);
  /// Rebuilds a component of a held tree as new in place (`construct` destroys and
  /// default-constructs its concrete type), still attached to its object, `enabled` or not.
  void Renew(Component& component, void (*construct)(Component&), bool enabled);

  SceneObject* Resolve(ObjectId id) const;
  /// The first active object with the tag in creation order, or null.
  SceneObject* FindWithTag(std::string_view tag) const;
  /// Every active object with the tag, in creation order.
  std::vector<SceneObject*> FindAllWithTag(std::string_view tag) const;
  /// The same into `found`, which keeps its capacity: for a search made every few frames.
  void FindAllWithTag(std::string_view tag, std::vector<SceneObject*>& found) const;
  /// The object at a slash-separated path of names from a top-level object, or null.
  SceneObject* Find(std::string_view path) const;
  std::vector<SceneObject*> RootObjects() const;
  std::size_t objectCount() const { return liveObjects_; }

  Time& time() { return time_; }
  const Time& time() const { return time_; }
  Random& random() { return random_; }
  Scheduler& scheduler() { return scheduler_; }

  template <class S, class... Args>
  S& AddSystem(Args&&... args);
  template <class S>
  S* FindSystem() const;

  /// Runs one frame of `realDeltaSeconds` real time.
  void Step(float realDeltaSeconds);

 private:
  friend class SceneObject;
  friend class EnabledSwitch;
  friend class Transform;

  struct Slot {
    std::unique_ptr<SceneObject> object;
    std::uint32_t generation = 1;
  };
  struct OutOfScene {
    const void* key;  // null while held
    std::unique_ptr<SceneObject> root;
  };
  struct DelayedRemoval {
    ObjectId id;
    double dueTime;
  };

  bool IsAlive(ObjectId id) const override;
  bool IsActive(ObjectId id) const override;
  std::uint32_t ActivationEpoch(ObjectId id) const override;

  /// A free slot for a new or readmitted object, reusing one a removed object left.
  std::uint32_t TakeSlot();
  SceneObject& NewObject(std::string name, Transform* parent, bool awake);
  void Register(Component& component);
  void Refresh(Component& component);
  void RefreshTree(SceneObject& object);
  void RefreshActivation(SceneObject& object);
  void IndexTag(SceneObject& object);
  void UnindexTag(SceneObject& object);
  void RunTicks(std::vector<Component*>& list, void (Component::*tick)());
  void RunFirstFrames();
  void ProcessRemovals();
  void CollectTree(SceneObject& root, std::vector<SceneObject*>& out) const;
  void TakeDown(const std::vector<SceneObject*>& objects);
  void Release(const std::vector<SceneObject*>& objects);
  void TakeOutOfSlots(SceneObject& root);
  std::unique_ptr<SceneObject> TakeOutOfScene(SceneObject& root);
  void Admit(SceneObject& object, std::unique_ptr<SceneObject> owned);

  Time time_;
  Random random_;
  Scheduler scheduler_;
  std::vector<std::unique_ptr<SceneSystem>> systems_;
  mutable std::vector<std::pair<const void*, void*>> foundSystems_;  // FindSystem's answers
  std::vector<Slot> slots_;
  std::vector<std::uint32_t> freeSlots_;
  std::size_t liveObjects_ = 0;
  std::uint64_t nextCreationOrder_ = 1;
  std::map<std::string, std::vector<SceneObject*>, std::less<>> tags_;  // creation order
  std::vector<Component*> frameTicks_, physicsTicks_, lateTicks_;
  std::vector<Component*> firstFrames_;
  std::vector<ObjectId> removals_;
  std::vector<DelayedRemoval> delayedRemovals_;
  struct RemovalLists {
    std::vector<ObjectId> batch;
    std::vector<SceneObject*> requested, members, ordered;
    std::vector<std::pair<SceneObject*, std::size_t>> byObject;
    std::vector<char> firstAsking;
    std::vector<std::vector<SceneObject*>*> sweptLists;  // Release's
  } removal_;
  std::vector<std::vector<ObjectId>> activationLists_;  // RefreshActivation's, by depth
  std::size_t activationDepth_ = 0;
  struct AwakenLists {
    std::vector<SceneObject*> tree;
    std::vector<ObjectId> ids;
  };
  std::vector<AwakenLists> awakenLists_;  // Awaken's, by depth of nested calls
  std::size_t awakenDepth_ = 0;
  std::vector<OutOfScene> outOfScene_;  // parked and held trees
  double physicsAccumulator_ = 0;
};

// ---- templates ----

template <class T>
Ref<T>::Ref(T* target) {
  if (!target) return;
  if constexpr (std::is_same_v<T, SceneObject>) {
    scene_ = &target->scene();
    id_ = target->id();
  } else if constexpr (std::is_same_v<T, Transform>) {
    scene_ = &target->object().scene();
    id_ = target->object().id();
  } else {
    scene_ = &target->scene();
    id_ = target->object().id();
  }
  target_ = target;
}

template <class T>
T* Ref<T>::get() const {
  if (!scene_) return nullptr;
  SceneObject* object = scene_->Resolve(id_);
  if (!object) return nullptr;
  if constexpr (std::is_same_v<T, SceneObject>) {
    return object;
  } else if constexpr (std::is_same_v<T, Transform>) {
    return &object->transform;
  } else {
    return target_;
  }
}

template <class T, class... Args>
T& SceneObject::AddComponent(Args&&... args) {
  static_assert(std::is_base_of_v<Component, T>, "components derive from rw::Component");
  return static_cast<T&>(
      Attach(std::make_unique<T>(std::forward<Args>(args)...), detail::TicksOf<T>()));
}

template <class T>
T* SceneObject::GetComponent() const {
  for (const auto& component : components_) {
    if (auto* match = detail::CastComponent<T>(*component)) return match;
  }
  return nullptr;
}

template <class T>
std::vector<T*> SceneObject::GetComponents() const {
  std::vector<T*> found;
  for (const auto& component : components_) {
    if (auto* match = detail::CastComponent<T>(*component)) found.push_back(match);
  }
  return found;
}

template <class T>
T* SceneObject::GetComponentInChildren(bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy_) return nullptr;
  if (T* own = GetComponent<T>()) return own;
  for (SceneObject* child : transform.children()) {
    if (T* found = child->GetComponentInChildren<T>(includeInactive)) return found;
  }
  return nullptr;
}

template <class T>
std::vector<T*> SceneObject::GetComponentsInChildren(bool includeInactive) const {
  std::vector<T*> found;
  GetComponentsInChildren(found, includeInactive);
  return found;
}

template <class T>
void SceneObject::GetComponentsInChildren(std::vector<T*>& found, bool includeInactive) const {
  found.clear();
  // One list for the whole walk, not one per object.
  auto collect = [&](auto& self, const SceneObject& at) -> void {
    if (!includeInactive && !at.activeInHierarchy_) return;
    for (const auto& component : at.components_) {
      if (auto* match = detail::CastComponent<T>(*component)) found.push_back(match);
    }
    for (SceneObject* child : at.transform.children()) self(self, *child);
  };
  collect(collect, *this);
}

template <class T>
T* SceneObject::GetComponentInParent() const {
  for (const SceneObject* at = this; at; at = at->transform.parent_) {
    if (T* found = at->GetComponent<T>()) return found;
  }
  return nullptr;
}

template <class T>
T* Component::GetComponent() const {
  return object_->GetComponent<T>();
}

template <class T>
T* Component::GetComponentInChildren() const {
  return object_->GetComponentInChildren<T>();
}

template <class T>
T* Component::GetComponentInParent() const {
  return object_->GetComponentInParent<T>();
}

template <class T>
void Component::StartRepeating(std::string_view name, void (T::*method)(), float firstDelay,
                               float period) {
  static_assert(std::is_base_of_v<Component, T>);
  scene().scheduler().StartRepeating(object_->id(), this, name,
                                     static_cast<Scheduler::Method>(method), firstDelay, period);
}

template <class S, class... Args>
S& Scene::AddSystem(Args&&... args) {
  auto system = std::make_unique<S>(std::forward<Args>(args)...);
  S& added = *system;
  systems_.push_back(std::move(system));
  return added;
}

template <class S>
S* Scene::FindSystem() const {
  // Systems are never taken away, so a type once found stays found. Components ask often
  // (every PhysicsWorld::Of(scene) and Input::Of), and a cast per system each time shows.
  static constexpr char kType = 0;
  for (const auto& [type, system] : foundSystems_) {
    if (type == &kType) return static_cast<S*>(system);
  }
  for (const auto& system : systems_) {
    if (auto* match = dynamic_cast<S*>(system.get())) {
      foundSystems_.emplace_back(&kType, match);
      return match;
    }
  }
  return nullptr;
}

}  // namespace rw
