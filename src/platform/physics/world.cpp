#include <algorithm>

#include "platform/physics/bullet_state.h"
#include "platform/physics/shapes.h"

namespace rw {

using physics_detail::BodyState;
using physics_detail::ColliderState;
using physics_detail::FromBt;
using physics_detail::JointState;
using physics_detail::Pose;
using physics_detail::ToBt;
using physics_detail::WorldPose;

namespace {

// Appends the colliders on `object` and below, inactive ones too, in the order
// GetComponentsInChildren gives them, without building a list of its own.
void CollectColliders(const SceneObject& object, std::vector<Collider*>& found) {
  for (const auto& component : object.components()) {
    if (auto* collider = detail::CastComponent<Collider>(*component)) found.push_back(collider);
  }
  for (const SceneObject* child : object.transform.children()) CollectColliders(*child, found);
}

// Surfaces grip a little and do not bounce.
constexpr btScalar kFriction = 0.6f;

}  // namespace

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {}

PhysicsWorld::~PhysicsWorld() {
  // Constraints and bodies leave Bullet before the objects behind them go.
  for (auto& joint : impl_->joints) impl_->Disconnect(*joint);
  for (auto& state : impl_->colliders) {
    if (state->isStandalone()) impl_->RemoveStandalone(*state);
    state->collider->state_ = nullptr;
  }
  for (auto& body : impl_->bodies) {
    impl_->RemoveBody(*body);
    body->rigidbody->state_ = nullptr;
  }
  for (auto& joint : impl_->joints) joint->joint->state_ = nullptr;
}

PhysicsWorld& PhysicsWorld::Of(Scene& scene) {
  if (auto* world = scene.FindSystem<PhysicsWorld>()) return *world;
  return scene.AddSystem<PhysicsWorld>();
}

Vector3 PhysicsWorld::gravity() const {
  return impl_->gravity;
}

void PhysicsWorld::SetGravity(Vector3 metresPerSecondSquared) {
  impl_->gravity = metresPerSecondSquared;
  impl_->world.setGravity(ToBt(metresPerSecondSquared));
  for (auto& body : impl_->bodies) {
    if (body->gravity && !body->kinematic) body->body->setGravity(ToBt(metresPerSecondSquared));
  }
}

// ---- colliders ----

BodyState* PhysicsWorld::Impl::BodyFor(const Collider& collider) const {
  if (collider.shape() == ColliderShape::Mesh) return nullptr;
  for (const Transform* at = &collider.transform(); at; at = at->parent()) {
    if (auto* body = at->object().GetComponent<Rigidbody>(); body && body->state_) {
      return body->state_;
    }
  }
  return nullptr;
}

void PhysicsWorld::Attach(Collider& collider) {
  ColliderState& state = physics_detail::TakeState(impl_->colliders, impl_->spareColliders);
  state.collider = &collider;
  state.serial = impl_->nextSerial++;
  state.info.collider = &state;
  state.syncedPose = WorldPose(collider.transform());
  state.key = physics_detail::KeyOf(collider, state.syncedPose.scale);
  physics_detail::BuildShape(state);
  collider.state_ = &state;
  impl_->freshColliders.push_back(&state);
  impl_->Bind(state);
}

void PhysicsWorld::Detach(Collider& collider) {
  ColliderState* state = collider.state_;
  if (!state) return;
  impl_->DropPairsOf(*state);  // delivers the exits while both sides still stand
  state = collider.state_;
  if (!state) return;  // an exit handler took it out already
  impl_->Unbind(*state);
  std::erase(impl_->freshColliders, state);
  collider.state_ = nullptr;
  physics_detail::RetireState(impl_->colliders, impl_->spareColliders, *state);
}

void PhysicsWorld::Impl::Bind(ColliderState& state) {
  BodyState* body = BodyFor(*state.collider);
  state.body = body;
  if (body && !state.key.trigger) {
    body->solids.push_back(&state);
    RebuildBody(*body);
    return;
  }
  if (body) body->triggers.push_back(&state);
  int flags = btCollisionObject::CF_STATIC_OBJECT;
  if (state.key.trigger) {
    state.standalone = std::make_unique<btGhostObject>();
    flags = btCollisionObject::CF_NO_CONTACT_RESPONSE |
            (body ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT);
  } else {
    state.standalone = std::make_unique<btCollisionObject>();
    state.standalone->setFriction(kFriction);
  }
  state.standalone->setCollisionFlags(flags);
  state.standalone->setCollisionShape(state.shape.get());
  state.standalone->setUserPointer(&state.info);
  state.syncedPose = WorldPose(state.collider->transform());
  state.standalone->setWorldTransform(state.FrameAt(state.syncedPose));
  state.placed = true;
  AddStandalone(state);
}

void PhysicsWorld::Impl::Unbind(ColliderState& state) {
  if (state.isStandalone()) {
    RemoveStandalone(state);
    state.standalone.reset();
  }
  if (BodyState* body = state.body) {
    std::erase(body->triggers, &state);
    auto found = std::find(body->solids.begin(), body->solids.end(), &state);
    if (found != body->solids.end()) {
      body->solids.erase(found);
      RebuildBody(*body);
    }
  }
  state.body = nullptr;
  state.childIndex = -1;
}

void PhysicsWorld::Impl::AddStandalone(ColliderState& state) {
  std::uint32_t group = 1u << state.key.layer;
  if (IsQuiet(state)) {
    state.quietProxy = btBroadphaseProxy(btVector3(0, 0, 0), btVector3(0, 0, 0),
                                         state.standalone.get(), int(group), int(MaskOf(group)));
    PlaceQuiet(state);
    return;
  }
  world.addCollisionObject(state.standalone.get(), int(group), int(MaskOf(group)));
  // Standalone shapes sleep as far as Bullet knows: the world places them itself when
  // their transforms move, and the dispatcher still pairs triggers that ride on bodies.
  state.standalone->forceActivationState(ISLAND_SLEEPING);
}

void PhysicsWorld::Impl::RemoveStandalone(ColliderState& state) {
  if (state.quietLeaf) {
    state.quietTree->remove(state.quietLeaf);
    state.quietLeaf = nullptr;
    state.quietTree = nullptr;
    return;
  }
  world.removeCollisionObject(state.standalone.get());
}

void PhysicsWorld::Impl::PlaceQuiet(ColliderState& state) {
  btVector3 min, max;
  const btCollisionObject& object = *state.standalone;
  object.getCollisionShape()->getAabb(object.getWorldTransform(), min, max);
  // The proxy keeps the exact bounds, the leaf a looser box that the shape may move about
  // in: queries test the exact bounds of what the loose ones let through.
  state.quietProxy.m_aabbMin = min;
  state.quietProxy.m_aabbMax = max;
  btDbvtVolume volume = btDbvtVolume::FromMM(min, max);
  if (!state.quietLeaf) {
    quietLayers |= 1u << state.key.layer;
    state.quietTree = &quietTriggers[std::size_t(state.key.layer)];
    state.quietLeaf = state.quietTree->insert(volume, &state.quietProxy);
    return;
  }
  // Slack spares re-sorting the tree for each step of a walking zombie: more for the hit
  // boxes on its swinging limbs (bodies) than for its shot detector, which only the rays
  // that look for shot detectors walk past.
  const btScalar slack = state.body ? 0.6f : 0.3f;
  state.quietTree->update(state.quietLeaf, volume, slack);
}

void ColliderState::Recycle() {
  // A mesh's shape points into its own arrays and stands for one mesh's triangles only.
  std::unique_ptr<btCollisionShape> kept;
  if (key.kind != ColliderShape::Mesh) kept = std::move(shape);
  const ShapeKey keptKey = shapeKey;
  *this = ColliderState();
  if (kept) {
    shape = std::move(kept);
    shapeKey = keptKey;
  }
}

void ColliderState::Place() {
  if (placed) return;
  placed = true;
  standalone->setWorldTransform(FrameAt(syncedPose));
  shape->getAabb(standalone->getWorldTransform(), quietProxy.m_aabbMin, quietProxy.m_aabbMax);
}

btTransform ColliderState::shapeWorld() const {
  if (isStandalone()) return standalone->getWorldTransform();
  return body->body->getWorldTransform() * body->compound->getChildTransform(childIndex);
}

ColliderState* physics_detail::ColliderAt(const btCollisionObject* object, int childIndex) {
  const auto* info = static_cast<const ObjectInfo*>(object->getUserPointer());
  if (!info) return nullptr;
  if (info->collider) return info->collider;
  const auto& solids = info->body->solids;
  if (solids.size() == 1) return solids.front();
  if (childIndex < 0 || std::size_t(childIndex) >= solids.size()) return nullptr;
  return solids[std::size_t(childIndex)];
}

// ---- bodies ----

btTransform BodyState::objectFrame() const {
  return body->getWorldTransform() * btTransform(btQuaternion::getIdentity(), -centerOfMass);
}

void BodyState::Recycle() {
  std::vector<ColliderState*> keptSolids = std::move(solids);
  std::vector<ColliderState*> keptTriggers = std::move(triggers);
  std::vector<JointState*> keptJoints = std::move(joints);
  *this = BodyState();
  keptSolids.clear();
  keptTriggers.clear();
  keptJoints.clear();
  solids = std::move(keptSolids);
  triggers = std::move(keptTriggers);
  joints = std::move(keptJoints);
}

void PhysicsWorld::Attach(Rigidbody& rigidbody) {
  BodyState& body = physics_detail::TakeState(impl_->bodies, impl_->spareBodies);
  body.rigidbody = &rigidbody;
  body.world = impl_.get();
  body.info.body = &body;
  body.syncedPose = WorldPose(rigidbody.transform());
  body.mass = std::max(rigidbody.mass, 1e-6f);
  body.kinematic = rigidbody.isKinematic;
  body.gravity = rigidbody.useGravity;
  body.constraints = rigidbody.constraints;
  body.excludedLayers = rigidbody.excludeLayers.bits;
  btRigidBody::btRigidBodyConstructionInfo info(body.mass, nullptr, &body.empty);
  info.m_friction = kFriction;
  body.body = std::make_unique<btRigidBody>(info);
  body.body->setUserPointer(&body.info);
  body.body->setWorldTransform(body.syncedPose.frame());
  rigidbody.state_ = &body;
  impl_->freshBodies.push_back(&body);

  // Colliders of this object and of descendants without a nearer body now move with it.
  std::vector<Collider*>& colliders = impl_->bodyColliders;
  colliders.clear();
  CollectColliders(rigidbody.object(), colliders);
  for (Collider* collider : colliders) {
    ColliderState* state = collider->state_;
    if (!state || state->body == &body || impl_->BodyFor(*collider) != &body) continue;
    impl_->Unbind(*state);
    impl_->Bind(*state);
  }
  impl_->RebuildBody(body);
}

void PhysicsWorld::Detach(Rigidbody& rigidbody) {
  BodyState* body = rigidbody.state_;
  if (!body) return;
  while (!body->joints.empty()) impl_->Disconnect(*body->joints.back());
  impl_->RemoveBody(*body);
  std::erase(impl_->freshBodies, body);
  rigidbody.state_ = nullptr;
  // Its colliders fall back to the next body up, or become static.
  std::vector<ColliderState*>& riders = impl_->riders;
  riders.assign(body->solids.begin(), body->solids.end());
  riders.insert(riders.end(), body->triggers.begin(), body->triggers.end());
  body->solids.clear();
  body->triggers.clear();
  for (ColliderState* state : riders) {
    if (state->isStandalone()) {
      impl_->RemoveStandalone(*state);
      state->standalone.reset();
    }
    state->body = nullptr;
    state->childIndex = -1;
    impl_->Bind(*state);
  }
  physics_detail::RetireState(impl_->bodies, impl_->spareBodies, *body);
}

void PhysicsWorld::SyncTransforms() {
  impl_->Sync();
}

void PhysicsWorld::AttachAuthored(Scene& scene) {
  // Top down, bodies before colliders, as the objects would be enabled. A scene being built
  // holds its roots inactive until it wakes, so below them each object's own flag counts.
  auto attach = [this](auto& self, SceneObject& object) -> void {
    for (Rigidbody* body : object.GetComponents<Rigidbody>()) {
      if (body->enabled && !body->state_) Attach(*body);
    }
    for (Collider* collider : object.GetComponents<Collider>()) {
      if (collider->enabled && !collider->state_) Attach(*collider);
    }
    for (SceneObject* child : object.transform.children()) {
      if (child->activeSelf()) self(self, *child);
    }
  };
  for (SceneObject* root : scene.RootObjects()) attach(attach, *root);
  impl_->Sync();
}

void PhysicsWorld::StepPhysics(float fixedDeltaTime) {
  if (fixedDeltaTime <= 0) return;
  impl_->Sync();
  // Drag as the design has it, v <- v / (1 + drag * dt); Bullet's own damping stays off.
  for (auto& body : impl_->bodies) {
    const Rigidbody& settings = *body->rigidbody;
    btRigidBody& rb = *body->body;
    if (body->kinematic || !rb.isActive()) continue;
    if (settings.drag > 0)
      rb.setLinearVelocity(rb.getLinearVelocity() / (1 + settings.drag * fixedDeltaTime));
    if (settings.angularDrag > 0) {
      rb.setAngularVelocity(rb.getAngularVelocity() / (1 + settings.angularDrag * fixedDeltaTime));
    }
    const btScalar spin = rb.getAngularVelocity().length();
    const btScalar maxSpin = std::max(0.0f, settings.maxAngularVelocity);
    if (spin > maxSpin) rb.setAngularVelocity(rb.getAngularVelocity() * (maxSpin / spin));
  }
  for (auto& body : impl_->bodies) body->wasActive = body->body->isActive();
  impl_->world.stepSimulation(fixedDeltaTime, 0, fixedDeltaTime);
  impl_->WriteBack();
  impl_->UpdateTriggers();
}

void PhysicsWorld::OnObjectRemoved(SceneObject& object) {
  // Normally OnDisable has already taken everything out; this keeps the world clean even
  // for components that never saw it.
  for (const auto& component : object.components()) {
    if (auto* joint = dynamic_cast<Joint*>(component.get())) Detach(*joint);
  }
  for (const auto& component : object.components()) {
    if (auto* collider = dynamic_cast<Collider*>(component.get())) Detach(*collider);
  }
  for (const auto& component : object.components()) {
    if (auto* body = dynamic_cast<Rigidbody*>(component.get())) Detach(*body);
  }
}

}  // namespace rw
