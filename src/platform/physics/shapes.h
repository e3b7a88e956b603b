#pragma once

// Bullet shapes for our colliders, and the point and sphere tests the queries use to
// skip colliders around their start. Internal to the physics module.

#include "platform/physics/bullet_state.h"

namespace rw::physics_detail {

/// Builds `state.shape` (and the mesh data behind it) and `state.centerOffset` from
/// `state.key`; a shape `state` already holds stays when it has the same kind, size and
/// scale.
void BuildShape(ColliderState& state);
/// Volume in cubic metres, for the centre of mass of a compound.
float VolumeOf(const ColliderState& state);
/// Whether a sphere of `radius` metres (0: a point) at `point` touches the shape standing
/// at `shapeWorld`. Mesh shapes never contain a point; `world` answers for their spheres.
bool SphereTouches(const ColliderState& state, const btTransform& shapeWorld, btVector3 point,
                   btScalar radius, btCollisionWorld& world);

}  // namespace rw::physics_detail
