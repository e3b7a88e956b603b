#include <cmath>

#include "platform/physics/bullet_state.h"

namespace rw {

using physics_detail::BodyState;
using physics_detail::JointState;
using physics_detail::ToBt;

namespace {

btScalar Radians(float degrees) {
  return btRadians(degrees);
}

// A unit vector normal to `axis`, as close to `hint` as possible.
btVector3 NormalTo(const btVector3& axis, btVector3 hint) {
  hint -= axis * axis.dot(hint);
  if (hint.length2() < 1e-10f) {
    hint = std::abs(axis.x()) < 0.9f ? btVector3(1, 0, 0) : btVector3(0, 1, 0);
    hint -= axis * axis.dot(hint);
  }
  return hint.normalized();
}

btMatrix3x3 Columns(const btVector3& x, const btVector3& y, const btVector3& z) {
  return btMatrix3x3(x.x(), y.x(), z.x(), x.y(), y.y(), z.y(), x.z(), y.z(), z.z());
}

void SetFrames(btTypedConstraint& constraint, const btTransform& a, const btTransform& b) {
  if (auto* cone = dynamic_cast<btConeTwistConstraint*>(&constraint)) cone->setFrames(a, b);
  if (auto* hinge = dynamic_cast<btHingeConstraint*>(&constraint)) hinge->setFrames(a, b);
}

}  // namespace

void PhysicsWorld::Attach(Joint& joint) {
  JointState& state = physics_detail::TakeState(impl_->joints, impl_->spareJoints);
  state.joint = &joint;
  joint.state_ = &state;
}

void PhysicsWorld::Detach(Joint& joint) {
  JointState* state = joint.state_;
  if (!state) return;
  impl_->Disconnect(*state);
  joint.state_ = nullptr;
  physics_detail::RetireState(impl_->joints, impl_->spareJoints, *state);
}

void PhysicsWorld::Impl::SyncJoints() {
  for (auto& state : joints) {
    const Ref<Rigidbody>& wanted = state->joint->connectedBody;
    // A body that leaves the world takes its constraints with it, so a held constraint's
    // bodies are there, and a reference still bound as when it was made names the same one.
    if (state->constraint && wanted.boundTarget() == state->connected &&
        wanted.objectId() == state->connectedId) {
      continue;
    }
    Rigidbody* other = wanted.get();
    if (state->constraint && state->connected == other) continue;
    Disconnect(*state);
    TryConnect(*state);
  }
}

void PhysicsWorld::Impl::TryConnect(JointState& state) {
  if (state.constraint) return;
  Joint& joint = *state.joint;
  auto* own = joint.object().GetComponent<Rigidbody>();
  Rigidbody* other = joint.connectedBody.get();
  state.connected = other;
  state.connectedId = joint.connectedBody.objectId();
  BodyState* a = own ? own->state_ : nullptr;
  BodyState* b = other ? other->state_ : nullptr;
  if (!a || (other && !b) || a == b) return;  // waits until both bodies are in the world

  const Transform& transform = joint.transform();
  const Quaternion rotation = transform.rotation();
  const btVector3 anchor = ToBt(transform.TransformPoint(joint.anchor));
  btVector3 axis = ToBt(rotation * joint.axis);
  if (axis.length2() < 1e-10f) axis = ToBt(rotation * Vector3(1, 0, 0));
  axis.normalize();

  std::unique_ptr<btTypedConstraint> constraint;
  btRigidBody& bodyB = b ? *b->body : btTypedConstraint::getFixedBody();
  auto frames = [&](const btMatrix3x3& basis) {
    const btTransform world(basis, anchor);
    state.frameA = a->body->getWorldTransform().inverse() * world;
    state.frameB = bodyB.getWorldTransform().inverse() * world;
  };
  if (auto* character = dynamic_cast<CharacterJoint*>(&joint)) {
    // Bullet limits the twist symmetrically; turning A's frame to the middle of the
    // authored range makes [low, high] a symmetric span about it.
    btVector3 swing = NormalTo(axis, ToBt(rotation * character->swingAxis));
    frames(Columns(axis, swing, axis.cross(swing)));
    const float low = std::min(character->lowTwistLimit, character->highTwistLimit);
    const float high = std::max(character->lowTwistLimit, character->highTwistLimit);
    state.frameA.setBasis(state.frameA.getBasis() *
                          btMatrix3x3(btQuaternion(btVector3(1, 0, 0), Radians((low + high) / 2))));
    auto cone =
        std::make_unique<btConeTwistConstraint>(*a->body, bodyB, state.frameA, state.frameB);
    cone->setLimit(Radians(character->swing2Limit), Radians(character->swing1Limit),
                   Radians((high - low) / 2));
    constraint = std::move(cone);
  } else {
    auto& hingeJoint = static_cast<HingeJoint&>(joint);
    // Bullet hinges turn about their frame's z axis.
    btVector3 x = NormalTo(axis, btVector3(1, 0, 0));
    frames(Columns(x, axis.cross(x), axis));
    auto hinge = std::make_unique<btHingeConstraint>(*a->body, bodyB, state.frameA, state.frameB);
    if (hingeJoint.useLimits) {
      hinge->setLimit(Radians(hingeJoint.minLimit),
                      Radians(std::max(hingeJoint.minLimit, hingeJoint.maxLimit)));
    }
    constraint = std::move(hinge);
  }
  state.a = a;
  state.b = b;
  state.constraint = std::move(constraint);
  world.addConstraint(state.constraint.get(), true);
  a->joints.push_back(&state);
  if (b) b->joints.push_back(&state);
}

void PhysicsWorld::Impl::Disconnect(JointState& state) {
  if (!state.constraint) return;
  world.removeConstraint(state.constraint.get());
  std::erase(state.a->joints, &state);
  if (state.b) std::erase(state.b->joints, &state);
  state.constraint.reset();
  state.a = state.b = nullptr;
}

void PhysicsWorld::Impl::MoveJointFrames(BodyState& body, const btVector3& oldCenterOfMass) {
  // The centre of mass moved under the joints; keep them where they were on the body.
  const btTransform change(btQuaternion::getIdentity(), oldCenterOfMass - body.centerOfMass);
  for (JointState* state : body.joints) {
    if (state->a == &body) state->frameA = change * state->frameA;
    if (state->b == &body) state->frameB = change * state->frameB;
    SetFrames(*state->constraint, state->frameA, state->frameB);
  }
}

}  // namespace rw
