#pragma once

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "platform/scene/object_id.h"
#include "platform/scene/pointer_event.h"
#include "platform/scene/ref.h"
#include "platform/scheduling.h"

namespace rw {

class Collider;
class Scene;
class SceneObject;
class Transform;
struct RootMotion;

/// Which engine callbacks a component type overrides; the frame loop walks only the
/// components that have the tick it is running.
enum TickFlags : std::uint8_t {
  kTicksNone = 0,
  kTicksFrame = 1 << 0,
  kTicksPhysics = 1 << 1,
  kTicksLate = 1 << 2,
  kHandlesTriggers = 1 << 3,  ///< OnTriggerEnter or OnTriggerExit
};

class Component;

/// `component.enabled = false` switches the component's ticks and events off and runs
/// its OnDisable, as a plain field assignment would suggest.
class EnabledSwitch {
 public:
  operator bool() const { return on_; }
  EnabledSwitch& operator=(bool on);
  EnabledSwitch(const EnabledSwitch&) = delete;
  EnabledSwitch& operator=(const EnabledSwitch& other) { return *this = bool(other); }

 private:
  friend class Component;
  friend class Scene;
  explicit EnabledSwitch(Component& owner) : owner_(&owner) {}
  Component* owner_;
  bool on_ = true;
};

/// Base of every role attached to a scene object. All callbacks are empty by default.
class Component {
 public:
  Component() : enabled(*this) {}
  virtual ~Component() = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;

  virtual void OnCreate() {}
  virtual void OnEnable() {}
  virtual void OnDisable() {}
  virtual void OnFirstFrame() {}
  virtual void FrameTick() {}
  virtual void PhysicsTick() {}
  virtual void LateTick() {}
  virtual void OnTriggerEnter(Collider&) {}
  virtual void OnTriggerExit(Collider&) {}
  virtual void OnRootMotion(const RootMotion&) {}
  virtual void OnRemove() {}

  virtual void OnPointerDown(PointerEvent&) {}
  virtual void OnPointerUp(PointerEvent&) {}
  virtual void OnPointerClick(PointerEvent&) {}
  virtual void OnDrag(PointerEvent&) {}
  virtual void OnPointerEnter(PointerEvent&) {}
  virtual void OnPointerExit(PointerEvent&) {}

  EnabledSwitch enabled;

  SceneObject& object() const { return *object_; }
  Transform& transform() const;
  Scene& scene() const;
  /// Enabled, on an object active in the hierarchy, and past OnEnable.
  bool isActiveAndEnabled() const { return live_; }
  ObjectId OwnerObjectId() const;

  template <class T>
  T* GetComponent() const;
  template <class T>
  T* GetComponentInChildren() const;
  template <class T>
  T* GetComponentInParent() const;

  /// Runs the routine's first step now, inside this call. The routine stops when this
  /// component's object is removed or deactivated.
  RoutineHandle StartRoutine(Routine routine);
  /// Abandons the routine at its current wait; an ended or empty handle is ignored.
  void StopRoutine(RoutineHandle handle);

  /// Calls `method` on this component after `firstDelay` seconds of game time, then every
  /// `period` seconds, until cancelled by name. A first delay of 0 runs it on the next
  /// frame, never within this call.
  template <class T>
  void StartRepeating(std::string_view name, void (T::*method)(), float firstDelay, float period);
  /// Removes every pending run of `name`.
  void CancelRepeating(std::string_view name);
  bool IsRepeating(std::string_view name) const;

 private:
  friend class Scene;
  friend class SceneObject;
  friend class EnabledSwitch;

  SceneObject* object_ = nullptr;
  std::uint8_t ticks_ = kTicksNone;
  bool created_ = false;  // OnCreate has run
  bool live_ = false;     // OnEnable has run without a matching OnDisable
  bool started_ = false;  // OnFirstFrame has run
  bool awaitingFirstFrame_ = false;
};

namespace detail {
template <class T>
constexpr std::uint8_t TicksOf() {
  std::uint8_t ticks = kTicksNone;
  // A type that declares a callback makes `&T::F` a pointer to its own member.
  if constexpr (!std::is_same_v<decltype(&T::FrameTick), void (Component::*)()>)
    ticks |= kTicksFrame;
  if constexpr (!std::is_same_v<decltype(&T::PhysicsTick), void (Component::*)()>)
    ticks |= kTicksPhysics;
  if constexpr (!std::is_same_v<decltype(&T::LateTick), void (Component::*)()>) ticks |= kTicksLate;
  using TriggerCallback = void (Component::*)(Collider&);
  if constexpr (!std::is_same_v<decltype(&T::OnTriggerEnter), TriggerCallback> ||
                !std::is_same_v<decltype(&T::OnTriggerExit), TriggerCallback>) {
    ticks |= kHandlesTriggers;
  }
  return ticks;
}
/// `dynamic_cast<T*>(&component)`, remembered per concrete type. Lookups by type run many
/// times a frame (hit tests place every UI element, bodies look for their colliders), and a
/// failed cast walks the class tree each time. Components never inherit virtually, so a T
/// sits at the same place inside every object of one concrete type.
template <class T>
T* CastComponent(Component& component) {
  constexpr std::ptrdiff_t kNotA = PTRDIFF_MIN;
  // Never destroyed: a scene kept in a static (a benchmark's level) is torn down after the
  // thread's locals, and its teardown still looks components up.
  thread_local auto& offsets = *new std::unordered_map<const std::type_info*, std::ptrdiff_t>;
  char* const base = reinterpret_cast<char*>(&component);
  auto [at, first] = offsets.try_emplace(&typeid(component), kNotA);
  if (first) {
    if (T* cast = dynamic_cast<T*>(&component)) at->second = reinterpret_cast<char*>(cast) - base;
  }
  T* const found = at->second == kNotA ? nullptr : reinterpret_cast<T*>(base + at->second);
  assert(found == dynamic_cast<T*>(&component));
  return found;
}

}  // namespace detail

}  // namespace rw
