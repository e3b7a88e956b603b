#pragma once

// Rigid-body physics on Bullet: bodies, colliders, ragdoll joints, layers, ray and sphere
// casts and trigger volumes. Components reach the world through their scene:
// `PhysicsWorld::Of(scene())`. No Bullet type appears in these headers.

#include "platform/physics/collider.h"
#include "platform/physics/joint.h"
#include "platform/physics/layers.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/raycast_hit.h"
#include "platform/physics/rigidbody.h"
