#pragma once

#include "platform/math.h"

namespace rw {

class Collider;
class Rigidbody;
class Transform;

/// What a ray or sphere cast struck. The pointers are valid for the frame of the query;
/// keep a Ref to hold on to any of them longer.
struct RaycastHit {
  Vector3 point{0, 0, 0};        ///< world position of the contact
  Vector3 normal{0, 1, 0};       ///< unit surface normal at the contact
  float distance = 0;            ///< metres travelled along the cast direction
  Collider* collider = nullptr;  ///< always the collider that was struck
  /// The rigid body's object when the collider belongs to one, else the collider's own.
  Transform* transform = nullptr;
  Rigidbody* rigidbody = nullptr;  ///< null for static colliders
};

}  // namespace rw
