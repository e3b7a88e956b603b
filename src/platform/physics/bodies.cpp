#include <algorithm>

#include "platform/physics/bullet_state.h"
#include "platform/physics/shapes.h"

namespace rw {

using physics_detail::BodyState;
using physics_detail::ColliderState;
using physics_detail::FromBt;
using physics_detail::Pose;
using physics_detail::ToBt;
using physics_detail::WorldPose;

namespace {

btVector3 Factors(RigidbodyConstraints set, RigidbodyConstraints x, RigidbodyConstraints y,
                  RigidbodyConstraints z) {
  return {HasConstraint(set, x) ? 0.0f : 1.0f, HasConstraint(set, y) ? 0.0f : 1.0f,
          HasConstraint(set, z) ? 0.0f : 1.0f};
}

// Where a collider's shape stands in its body's object frame, for a collider on another
// object than the body's, at `pose`.
btTransform OffsetInBody(const ColliderState& state, const Pose& bodyPose, const Pose& pose) {
  return bodyPose.frame().inverse() * pose.frame() * state.centerOffset;
}

// A ball about the centre of the shape's object-frame box at `pose` that holds the shape
// whichever way it turns: an off-centre limb's box stays in its leaf for longer than the
// ball about its object's origin.
btDbvtVolume AroundBoundsCenter(const ColliderState& state, const Pose& pose, btScalar rounding) {
  const btVector3 center = ToBt(pose.position + pose.rotation * FromBt(state.boundsCenter));
  return btDbvtVolume::FromCR(center, state.boundsRadius + rounding + state.reach * 1e-5f);
}

// The object-frame box about the shape, turned and moved to `pose`: it holds the shape's
// own bounds there, with room for rounding, for a shape that strays from its object's
// origin further than its reach ball allows. Bullet works those bounds out the same way.
btDbvtVolume TurnedBounds(const ColliderState& state, const Pose& pose, btScalar rounding) {
  const btMatrix3x3 basis(ToBt(pose.rotation));
  // Most shapes are centred on their object.
  const btVector3 center = state.boundsCenter.isZero()
                               ? ToBt(pose.position)
                               : ToBt(pose.position) + basis * state.boundsCenter;
  const btScalar room = rounding + state.reach * 1e-5f;
  const btVector3 half = btVector3(basis[0].absolute().dot(state.boundsHalf) + room,
                                   basis[1].absolute().dot(state.boundsHalf) + room,
                                   basis[2].absolute().dot(state.boundsHalf) + room);
  return btDbvtVolume::FromCE(center, half);
}

// Whether Bullet has the body's settings as its component now asks them; each step asks
// it of every body, so it is kept where it inlines.
bool SettingsApplied(const BodyState& body) {
  const Rigidbody& settings = *body.rigidbody;
  return std::max(settings.mass, 1e-6f) == body.mass && settings.isKinematic == body.kinematic &&
         settings.excludeLayers.bits == body.excludedLayers &&
         settings.useGravity == body.gravity && settings.constraints == body.constraints;
}

}  // namespace

void PhysicsWorld::Impl::RebuildBody(BodyState& body) {
  btRigidBody& rb = *body.body;
  const btVector3 oldCenterOfMass = body.centerOfMass;
  RemoveBody(body);

  const Pose pose = WorldPose(body.rigidbody->transform());
  std::vector<btTransform>& offsets = childOffsets;
  offsets.clear();
  btVector3 weighted(0, 0, 0);
  btScalar volume = 0;
  body.layerBits = 0;
  for (std::size_t i = 0; i < body.solids.size(); ++i) {
    ColliderState& state = *body.solids[i];
    state.childIndex = int(i);
    offsets.push_back(&state.collider->object() == &body.rigidbody->object()
                          ? state.centerOffset
                          : OffsetInBody(state, pose, WorldPose(state.collider->transform())));
    btScalar v = physics_detail::VolumeOf(state);
    weighted += offsets.back().getOrigin() * v;
    volume += v;
    body.layerBits |= 1u << state.key.layer;
  }
  body.centerOfMass = volume > 0 ? weighted / volume : btVector3(0, 0, 0);
  body.compound.reset();
  if (!body.solids.empty()) {
    body.compound = std::make_unique<btCompoundShape>(true, int(body.solids.size()));
    const btTransform shift(btQuaternion::getIdentity(), -body.centerOfMass);
    for (std::size_t i = 0; i < body.solids.size(); ++i) {
      body.compound->addChildShape(shift * offsets[i], body.solids[i]->shape.get());
    }
    rb.setCollisionShape(body.compound.get());
  } else {
    rb.setCollisionShape(&body.empty);
  }
  const btTransform frame =
      pose.frame() * btTransform(btQuaternion::getIdentity(), body.centerOfMass);
  rb.setWorldTransform(frame);
  rb.setInterpolationWorldTransform(frame);
  body.syncedPose = pose;
  ApplyFlags(body);
  AddBody(body);
  MoveJointFrames(body, oldCenterOfMass);
}

void PhysicsWorld::Impl::ApplyFlags(BodyState& body) {
  btRigidBody& rb = *body.body;
  if (body.kinematic) {
    // Mass 0 marks the body static; kinematic alone keeps it moving with its transform.
    rb.setMassProps(0, btVector3(0, 0, 0));
    rb.setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT);
  } else {
    btVector3 inertia(1, 1, 1);
    if (body.compound) {
      body.compound->calculateLocalInertia(body.mass, inertia);
    } else {
      inertia *= body.mass / 6;  // a unit cube's, for a body without solid colliders
    }
    rb.setCollisionFlags(0);
    rb.setMassProps(body.mass, inertia);
  }
  rb.updateInertiaTensor();
  rb.setDamping(0, 0);
  rb.setFlags(body.gravity ? 0 : BT_DISABLE_WORLD_GRAVITY);
  rb.setGravity(body.gravity && !body.kinematic ? ToBt(gravity) : btVector3(0, 0, 0));
  using C = RigidbodyConstraints;
  rb.setLinearFactor(
      Factors(body.constraints, C::FreezePositionX, C::FreezePositionY, C::FreezePositionZ));
  rb.setAngularFactor(
      Factors(body.constraints, C::FreezeRotationX, C::FreezeRotationY, C::FreezeRotationZ));
}

void PhysicsWorld::Impl::AddBody(BodyState& body) {
  if (body.inWorld) return;
  body.inWorld = true;
  world.addRigidBody(body.body.get(), int(body.layerBits),
                     int(MaskOf(body.layerBits) & ~body.excludedLayers));
  // A body without solid colliders meets nothing and no query can hit it (a living zombie's
  // limbs): out of the broadphase it costs neither the pair search nor a ray's walk.
  if (btBroadphaseProxy* proxy = body.body->getBroadphaseHandle();
      proxy && physics_detail::IsShapeless(*body.body)) {
    broadphase.getOverlappingPairCache()->cleanProxyFromPairs(proxy, &dispatcher);
    broadphase.destroyProxy(proxy, &dispatcher);
    body.body->setBroadphaseHandle(nullptr);
  }
  // Adding resets gravity to the world's; a body without gravity keeps none.
  if (!body.gravity || body.kinematic) body.body->setGravity(btVector3(0, 0, 0));
}

void PhysicsWorld::Impl::RemoveBody(BodyState& body) {
  if (!body.inWorld) return;
  body.inWorld = false;
  world.removeRigidBody(body.body.get());
}

void PhysicsWorld::Impl::ApplySettings(BodyState& body) {
  if (SettingsApplied(body)) return;
  const Rigidbody& settings = *body.rigidbody;
  const float mass = std::max(settings.mass, 1e-6f);
  // The broadphase takes a body's collision mask only as the body enters it.
  const bool reenter = mass != body.mass || settings.isKinematic != body.kinematic ||
                       settings.excludeLayers.bits != body.excludedLayers;
  if (reenter) RemoveBody(body);
  const bool wasKinematic = body.kinematic;
  body.mass = mass;
  body.kinematic = settings.isKinematic;
  body.gravity = settings.useGravity;
  body.constraints = settings.constraints;
  body.excludedLayers = settings.excludeLayers.bits;
  ApplyFlags(body);
  if (reenter) {
    AddBody(body);
    if (wasKinematic && !body.kinematic) body.body->forceActivationState(ACTIVE_TAG);
    body.body->activate(true);
  }
}

// ---- keeping Bullet in step with the transforms ----

void PhysicsWorld::Impl::Sync() {
  poses.Clear();
  freshColliders.clear();
  freshBodies.clear();
  for (std::size_t i = 0; i < colliders.size(); ++i) SyncCollider(*colliders[i]);
  for (std::size_t i = 0; i < bodies.size(); ++i) SyncBody(*bodies[i]);
  SyncJoints();
}

void PhysicsWorld::Impl::SyncFresh() {
  if (freshColliders.empty() && freshBodies.empty()) return;
  poses.Clear();
  // Syncing may attach more; those wait for the next query or step.
  syncingColliders.swap(freshColliders);
  syncingBodies.swap(freshBodies);
  for (ColliderState* state : syncingColliders) SyncCollider(*state);
  for (BodyState* body : syncingBodies) SyncBody(*body);
  syncingColliders.clear();
  syncingBodies.clear();
}

void PhysicsWorld::Impl::SyncCollider(ColliderState& state) {
  // A solid part of a body moves with the body; only its shape can change here.
  const Pose& pose = poses.Of(state.collider->transform());
  if (!physics_detail::KeyMatches(*state.collider, pose.scale, state.key)) {
    Unbind(state);
    state.key = physics_detail::KeyOf(*state.collider, pose.scale);
    state.syncedPose = pose;
    physics_detail::BuildShape(state);
    Bind(state);
    return;
  }
  if (!state.isStandalone()) return;
  if (state.key.trigger && (state.quietLeaf != nullptr) != IsQuiet(state)) {
    // Someone started (or stopped) handling its events: it moves to where it is looked for.
    state.Place();
    RemoveStandalone(state);
    AddStandalone(state);
  }
  if (pose == state.syncedPose) return;
  state.syncedPose = pose;
  if (state.quietLeaf) {
    // Whatever way the shape turns, it lies within its reach of the object's origin, within
    // the ball about its box's centre, and within its object-frame box turned to the pose;
    // while one of them stays inside the leaf the tree has nothing to change. Each grows by
    // a few units of rounding at the position's size, far from the origin.
    const btVector3 at = ToBt(pose.position);
    const btVector3 size = at.absolute();
    const btScalar rounding = std::max({size.x(), size.y(), size.z()}) * 1e-6f;
    const btDbvtVolume& leaf = state.quietLeaf->volume;
    if (leaf.Contain(btDbvtVolume::FromCR(at, state.reach + rounding)) ||
        (!state.boundsCenter.isZero() && leaf.Contain(AroundBoundsCenter(state, pose, rounding))) ||
        leaf.Contain(TurnedBounds(state, pose, rounding))) {
      state.placed = false;
      return;
    }
  }
  state.placed = true;
  state.standalone->setWorldTransform(state.FrameAt(pose));
  if (state.quietLeaf) {
    PlaceQuiet(state);
  } else {
    world.updateSingleAabb(state.standalone.get());
  }
}

void PhysicsWorld::Impl::SyncBody(BodyState& body) {
  if (!SettingsApplied(body)) ApplySettings(body);
  btRigidBody& rb = *body.body;
  const Pose& pose = poses.Of(body.rigidbody->transform());
  if (!(pose == body.syncedPose)) {
    body.syncedPose = pose;
    // A body without solid colliders (a living zombie's limb) has its centre of mass at
    // its object's origin; a horde has over a thousand of them.
    const btTransform frame =
        body.centerOfMass.isZero()
            ? pose.frame()
            : pose.frame() * btTransform(btQuaternion::getIdentity(), body.centerOfMass);
    rb.setWorldTransform(frame);
    // A dynamic body moved by hand jumps there; a kinematic one gets the velocity of the move.
    if (!body.kinematic) rb.setInterpolationWorldTransform(frame);
    // Keeps it awake; a horde's limbs are awake already, and activate is a call each.
    if (rb.getActivationState() != ACTIVE_TAG || rb.getDeactivationTime() != 0) rb.activate(true);
    if (body.compound) world.updateSingleAabb(&rb);  // a shapeless one has no bounds
  }
  // Colliders on child objects may move against the body (an animated limb).
  if (!body.compound) return;
  const Pose bodyPose = pose;  // the colliders' poses may move the memo's entries
  bool moved = false;
  const btTransform shift(btQuaternion::getIdentity(), -body.centerOfMass);
  for (ColliderState* state : body.solids) {
    if (&state->collider->object() == &body.rigidbody->object()) continue;
    btTransform offset =
        shift * OffsetInBody(*state, bodyPose, poses.Of(state->collider->transform()));
    const btTransform& current = body.compound->getChildTransform(state->childIndex);
    if (offset.getOrigin() == current.getOrigin() &&
        offset.getRotation() == current.getRotation()) {
      continue;
    }
    body.compound->updateChildTransform(state->childIndex, offset, false);
    moved = true;
  }
  if (moved) {
    body.compound->recalculateLocalAabb();
    world.updateSingleAabb(&rb);
  }
}

void PhysicsWorld::Impl::WriteBack() {
  std::vector<Moving>& moving = writeOrder;
  moving.clear();
  for (auto& body : bodies) {
    if (body->kinematic || !(body->wasActive || body->body->isActive())) continue;
    int depth = 0;
    for (const Transform* at = body->rigidbody->transform().parent(); at; at = at->parent())
      ++depth;
    moving.push_back({depth, body->index, body.get()});
  }
  // Parents first, so a child body's world pose is not spoiled by its parent's move; the
  // list order among equals, without the buffer a stable sort would allocate.
  std::sort(moving.begin(), moving.end(), [](const Moving& a, const Moving& b) {
    return a.depth != b.depth ? a.depth < b.depth : a.index < b.index;
  });
  for (auto& [depth, index, body] : moving) {
    const btTransform frame = body->objectFrame();
    Transform& transform = body->rigidbody->transform();
    transform.SetPosition(physics_detail::FromBt(frame.getOrigin()));
    transform.SetRotation(physics_detail::FromBt(frame.getRotation()));
    body->syncedPose = WorldPose(transform);
  }
}

}  // namespace rw
