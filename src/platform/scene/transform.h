#pragma once

#include <vector>

#include "platform/math.h"

namespace rw {

class SceneObject;

enum class Space { World, Self };

/// Position, rotation and scale of a scene object relative to its parent. World values
/// are computed from the chain of parents on every call.
class Transform {
 public:
  Vector3 localPosition{0, 0, 0};
  Quaternion localRotation{1, 0, 0, 0};
  Vector3 localScale{1, 1, 1};

  Vector3 position() const;
  void SetPosition(Vector3 world);
  Quaternion rotation() const;
  void SetRotation(Quaternion world);
  /// Degrees, each in [0, 360).
  Vector3 eulerAngles() const { return EulerAngles(rotation()); }
  void SetEulerAngles(Vector3 degrees) { SetRotation(Euler(degrees)); }
  Vector3 localEulerAngles() const { return EulerAngles(localRotation); }
  void SetLocalEulerAngles(Vector3 degrees) { localRotation = Euler(degrees); }
  /// The world scale, ignoring any shear from rotated parents.
  Vector3 lossyScale() const;

  Vector3 forward() const { return rotation() * kForward; }
  Vector3 right() const { return rotation() * kRight; }
  Vector3 up() const { return rotation() * kUp; }

  Matrix4 localToWorld() const;
  Matrix4 worldToLocal() const;
  Vector3 TransformPoint(Vector3 local) const;
  Vector3 InverseTransformPoint(Vector3 world) const;
  Vector3 TransformDirection(Vector3 local) const { return rotation() * local; }
  Vector3 InverseTransformDirection(Vector3 world) const;

  void Translate(Vector3 offset, Space relativeTo = Space::Self);
  /// Degrees, applied z, then x, then y.
  void Rotate(Vector3 eulerDegrees, Space relativeTo = Space::Self);
  void Rotate(Vector3 axis, float degrees, Space relativeTo = Space::Self);
  /// Turns the forward axis toward a world point.
  void LookAt(Vector3 worldPoint, Vector3 worldUp = kUp);

  Transform* parent() const;
  /// The parent's object, or null; a walk up the parents without a call per step.
  SceneObject* parentObject() const { return parent_; }
  /// Moves this object under `parent` (null: to the top level). With `keepWorld` the
  /// object stays where it is in the world; otherwise its local values are kept.
  void SetParent(Transform* parent, bool keepWorld = true);
  Transform& root();
  std::size_t childCount() const { return children_.size(); }
  Transform& GetChild(std::size_t index) const;
  const std::vector<SceneObject*>& children() const { return children_; }
  bool IsChildOf(const Transform& ancestor) const;
  /// The descendant at a slash-separated path of names ("Arms/Muzzle"), or null.
  Transform* Find(std::string_view path) const;

  SceneObject& object() const { return *owner_; }

 private:
  friend class SceneObject;
  friend class Scene;
  explicit Transform(SceneObject& owner) : owner_(&owner) {}

  SceneObject* owner_;
  SceneObject* parent_ = nullptr;
  std::vector<SceneObject*> children_;
};

}  // namespace rw
