/*
 * Links enabling and disabling of colliders, bodies and joints to the scene's PhysicsWorld, and
 * turns calls on a body into Bullet calls. The shared link is `state_`: while it is null, reads
 * give a fallback and changes to a body do nothing. Changes pass through Live, which applies the
 * settings fields first; all but WakeUp then skip kinematic bodies. Those that set motion or add
 * force end by activating the body, since Bullet does not move a sleeping one.
 */
#include "platform/physics/bullet_state.h"

namespace rw {

using physics_detail::FromBt;
using physics_detail::ToBt;

// ---- Collider ----

Collider::~Collider() = default;

void Collider::OnEnable() {
  PhysicsWorld::Of(scene()).Attach(*this);
}

void Collider::OnDisable() {
  // Looks the world up without requiring one, so a scene that has none leaves nothing to detach.
  if (auto* world = scene().FindSystem<PhysicsWorld>()) world->Detach(*this);
}

Rigidbody* Collider::attachedRigidbody() const {
  // Once attached, the simulation's own record decides; the parent walk below only answers for a
  // collider with no state.
  if (state_) return state_->body ? state_->body->rigidbody : nullptr;
  if (shape() == ColliderShape::Mesh) return nullptr;
  // Starts at the collider's own object, so a body there wins over one on a parent; disabled
  // bodies are passed over.
  for (const Transform* at = &transform(); at; at = at->parent()) {
    if (auto* body = at->object().GetComponent<Rigidbody>(); body && body->isActiveAndEnabled()) {
      return body;
    }
  }
  return nullptr;
}

Bounds Collider::bounds() const {
  if (!state_) return {transform().position(), {0, 0, 0}};
  btTransform world;
  if (state_->isStandalone()) {
    // A standalone shape is placed before its transform is read, so the box reflects that
    // placement.
    state_->Place();
    world = state_->standalone->getWorldTransform();
  } else {
    const auto& body = *state_->body;
    // The child transform is relative to the compound, so the body's transform must come first in
    // the product.
    world = body.body->getWorldTransform() * body.compound->getChildTransform(state_->childIndex);
  }
  btVector3 low, high;
  state_->shape->getAabb(world, low, high);
  // Corners at 1 and 4 on an axis give centre 2.5 and extent 1.5.
  return {FromBt((low + high) * 0.5f), FromBt((high - low) * 0.5f)};
}

const std::string& Collider::tag() const {
  return object().tag();
}

bool Collider::CompareTag(std::string_view tag) const {
  return object().CompareTag(tag);
}

// ---- Rigidbody ----

namespace {

// The settings fields take effect before anything is done to the body.
btRigidBody* Live(physics_detail::BodyState* state) {
  if (!state) return nullptr;
  state->world->ApplySettings(*state);
  return state->body.get();
}

btVector3 Scaled(const btRigidBody& body, Vector3 value, ForceMode mode) {
  btVector3 v = ToBt(value);
  if (mode == ForceMode::Acceleration || mode == ForceMode::VelocityChange) {
    btScalar inverse = body.getInvMass();
    // Multiplies by mass, which Bullet divides out again: at mass 4 an acceleration of 3 becomes a
    // force of 12. Zero inverse mass means an immovable body, so the result is zero.
    return inverse > 0 ? v / inverse : btVector3(0, 0, 0);
  }
  return v;
}

bool Instant(ForceMode mode) {
  return mode == ForceMode::Impulse || mode == ForceMode::VelocityChange;
}

}  // namespace

Rigidbody::~Rigidbody() = default;

void Rigidbody::OnEnable() {
  PhysicsWorld::Of(scene()).Attach(*this);
}

void Rigidbody::OnDisable() {
  if (auto* world = scene().FindSystem<PhysicsWorld>()) world->Detach(*this);
}

Vector3 Rigidbody::velocity() const {
  return state_ ? FromBt(state_->body->getLinearVelocity()) : Vector3(0, 0, 0);
}

void Rigidbody::SetVelocity(Vector3 metresPerSecond) {
  btRigidBody* body = Live(state_);
  if (!body || state_->kinematic) return;
  // The linear factor scales each world axis, so an axis with factor 0 gets no velocity.
  body->setLinearVelocity(ToBt(metresPerSecond) * body->getLinearFactor());
  body->activate(true);
}

Vector3 Rigidbody::angularVelocity() const {
  return state_ ? FromBt(state_->body->getAngularVelocity()) : Vector3(0, 0, 0);
}

void Rigidbody::SetAngularVelocity(Vector3 radiansPerSecond) {
  btRigidBody* body = Live(state_);
  if (!body || state_->kinematic) return;
  body->setAngularVelocity(ToBt(radiansPerSecond) * body->getAngularFactor());
  body->activate(true);
}

float Rigidbody::speed() const {
  return glm::length(velocity());
}

Vector3 Rigidbody::worldCenterOfMass() const {
  return state_ ? FromBt(state_->body->getCenterOfMassPosition()) : transform().position();
}

void Rigidbody::AddForce(Vector3 force, ForceMode mode) {
  btRigidBody* body = Live(state_);
  if (!body || state_->kinematic) return;
  btVector3 amount = Scaled(*body, force, mode);
  if (Instant(mode)) {
    body->applyCentralImpulse(amount);
  } else {
    body->applyCentralForce(amount);
  }
  body->activate(true);
}

void Rigidbody::AddForceAtPosition(Vector3 force, Vector3 worldPoint, ForceMode mode) {
  btRigidBody* body = Live(state_);
  if (!body || state_->kinematic) return;
  btVector3 amount = Scaled(*body, force, mode);
  // Bullet expects the point as an offset from the centre of mass, in world axes.
  btVector3 arm = ToBt(worldPoint) - body->getCenterOfMassPosition();
  if (Instant(mode)) {
    body->applyImpulse(amount, arm);
  } else {
    body->applyForce(amount, arm);
  }
  body->activate(true);
}

void Rigidbody::AddTorque(Vector3 torque, ForceMode mode) {
  btRigidBody* body = Live(state_);
  if (!body || state_->kinematic) return;
  btVector3 amount = ToBt(torque);
  if (mode == ForceMode::Acceleration || mode == ForceMode::VelocityChange) {
    // Mass-free modes turn the body as if its inertia were one about every axis.
    btMatrix3x3 inverse = body->getInvInertiaTensorWorld();
    // With zero inverse inertia about some axis the matrix cannot be inverted, so the whole torque
    // is dropped.
    if (inverse.determinant() == 0) return;
    amount = inverse.inverse() * amount;
  }
  if (Instant(mode)) {
    body->applyTorqueImpulse(amount);
  } else {
    body->applyTorque(amount);
  }
  body->activate(true);
}

void Rigidbody::AddRelativeTorque(Vector3 torque, ForceMode mode) {
  if (!state_) return;
  // Only the rotation part is applied, as a torque has no position.
  AddTorque(FromBt(state_->body->getWorldTransform().getBasis() * ToBt(torque)), mode);
}

void Rigidbody::Sleep() {
  btRigidBody* body = Live(state_);
  if (!body || state_->kinematic) return;
  body->setLinearVelocity(btVector3(0, 0, 0));
  body->setAngularVelocity(btVector3(0, 0, 0));
  // Forces already gathered for the next step would otherwise remain on the body.
  body->clearForces();
  body->setActivationState(ISLAND_SLEEPING);
}

void Rigidbody::WakeUp() {
  if (btRigidBody* body = Live(state_)) body->activate(true);
}

bool Rigidbody::IsSleeping() const {
  return state_ && !state_->kinematic && state_->body->getActivationState() == ISLAND_SLEEPING;
}

// ---- Joint ----

Joint::~Joint() = default;

void Joint::OnEnable() {
  // Only registers the joint; SyncJoints makes the Bullet constraint later, when TryConnect finds
  // the bodies it needs.
  PhysicsWorld::Of(scene()).Attach(*this);
}

void Joint::OnDisable() {
  if (auto* world = scene().FindSystem<PhysicsWorld>()) world->Detach(*this);
}

}  // namespace rw
