#pragma once

// Rays against the primitive shapes, worked out exactly. Bullet's own test of a ray
// against a convex shape is an iterative approximation that can report a hit on a box the
// ray passes a metre away from; a shot must strike only what it crosses.

#include <btBulletDynamicsCommon.h>

namespace rw::physics_detail {

/// Where a ray first enters a shape: the fraction along it and the outward normal there.
struct RayEntry {
  btScalar fraction = 1;
  btVector3 normal{0, 1, 0};  // world space, unit length
};

/// Whether the shape kind is one `EnterShape` works out (box, sphere, capsule).
bool HasExactRayTest(const btCollisionShape& shape);

/// Whether the ray from `from` to `to` enters `shape` placed at `world` no farther than
/// `maxFraction` along it, with where in `entry`. A ray that starts inside or on the
/// surface enters nothing.
/// The shape must be one HasExactRayTest accepts.
bool EnterShape(const btCollisionShape& shape, const btTransform& world, const btVector3& from,
                const btVector3& to, btScalar maxFraction, RayEntry& entry);

}  // namespace rw::physics_detail
