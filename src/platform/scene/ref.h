#pragma once

#include <type_traits>

#include "platform/scene/object_id.h"

namespace rw {

class Scene;
class SceneObject;
class Transform;

/// A weak reference to a scene object, its transform or one of its components. It turns
/// null once the object has been removed, so a stale reference reads as "absent".
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target);
  Ref(T& target) : Ref(&target) {}
  template <class U>
  requires(std::is_convertible_v<U*, T*> && !std::is_same_v<U, T>) Ref(const Ref<U>& other)
      : Ref(other.get()) {}

  T* get() const;
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }

  ObjectId objectId() const { return id_; }
  /// What the reference was bound to, without asking whether it still exists: for copying
  /// references from one tree to a tree of the same shape.
  T* boundTarget() const { return target_; }
  void reset() { *this = Ref(); }

  friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
  friend bool operator==(const Ref& a, std::nullptr_t) { return a.get() == nullptr; }

 private:
  Scene* scene_ = nullptr;
  ObjectId id_;
  T* target_ = nullptr;
};

}  // namespace rw
