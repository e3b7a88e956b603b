/*
 * Decides which physics objects may pair up in Bullet. A table of 32 rows of 32 bits starts from
 * fixed rules and can change at run time; MaskOf merges its rows into one mask, and PairFilter
 * tests groups and masks before dropping pairs that serve no purpose. Dispatcher then judges the
 * surviving pairs again. A table change takes bodies and standalone colliders out and puts them
 * back.
 */
#include "platform/physics/bullet_state.h"

namespace rw {
namespace {

using physics_detail::BodyState;
using physics_detail::ColliderState;
using physics_detail::ObjectInfo;

// Which layers touch or overlap: the layer table of docs/architecture.md. Layers the
// table does not name behave like Default among themselves.
std::array<std::uint32_t, 32> FixedLayerTable() {
  std::array<std::uint32_t, 32> matrix{};
  // Sets the bit in both rows, which keeps the table symmetric; LayersCollide relies on that and
  // reads one row.
  auto both = [&](int a, int b) {
    matrix[a] |= 1u << b;
    matrix[b] |= 1u << a;
  };
  constexpr int kNamed[] = {layers::kDefault,      layers::kIgnoreRaycast, layers::kPlayer,
                            layers::kZombieHitBox, layers::kZombieBody,    layers::kShootDetector,
                            layers::kPickup,       layers::kEffects};
  auto named = [&](int layer) {
    for (int n : kNamed) {
      if (n == layer) return true;
    }
    return false;
  };
  for (int a = 0; a < 32; ++a) {
    if (named(a)) continue;
    // An unnamed layer meets Default and the unnamed layers, itself included, but no other named
    // layer.
    both(a, layers::kDefault);
    for (int b = 0; b < 32; ++b) {
      if (!named(b)) both(a, b);
    }
  }
  // Two named layers meet only if paired here: Player is not paired with itself, and ShootDetector
  // and Effects are not listed, so their rows stay zero.
  both(layers::kDefault, layers::kDefault);
  both(layers::kDefault, layers::kPlayer);
  both(layers::kDefault, layers::kZombieHitBox);
  both(layers::kDefault, layers::kZombieBody);
  both(layers::kDefault, layers::kPickup);
  both(layers::kIgnoreRaycast, layers::kPlayer);
  both(layers::kIgnoreRaycast, layers::kZombieHitBox);
  both(layers::kPlayer, layers::kZombieBody);
  both(layers::kPlayer, layers::kPickup);
  both(layers::kZombieHitBox, layers::kZombieHitBox);
  both(layers::kZombieBody, layers::kZombieBody);
  return matrix;
}

const ObjectInfo& InfoOf(const btBroadphaseProxy* proxy) {
  auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
  return *static_cast<const ObjectInfo*>(object->getUserPointer());
}

}  // namespace

PhysicsWorld::Impl::Impl() : matrix(FixedLayerTable()) {
  world.setGravity(physics_detail::ToBt(gravity));
  // The world moves what it must itself; idle static colliders cost nothing per step.
  world.setForceUpdateAllAabbs(false);
  // Pairs for what moved are looked for once per step, tree against tree, rather than as
  // each of a horde's moved capsules is placed.
  broadphase.m_deferedcollide = true;
  // Takes the place of Bullet's default group and mask test, so PairFilter has to repeat that test
  // itself.
  world.getPairCache()->setOverlapFilterCallback(&filter);
}

// Union of the rows of the set layers: bits 0b101 give matrix[0] | matrix[2], and no bits give 0.
std::uint32_t PhysicsWorld::Impl::MaskOf(std::uint32_t layerBits) const {
  std::uint32_t mask = 0;
  for (int layer = 0; layer < 32; ++layer) {
    if (layerBits >> layer & 1u) mask |= matrix[layer];
  }
  return mask;
}

bool PhysicsWorld::LayersCollide(int a, int b) const {
  if (a < 0 || a >= 32 || b < 0 || b >= 32) return false;
  return impl_->matrix[a] >> b & 1u;
}

void PhysicsWorld::SetLayersCollide(int a, int b, bool collide) {
  // An unchanged setting returns early, which spares re-entering the whole world.
  if (a < 0 || a >= 32 || b < 0 || b >= 32 || LayersCollide(a, b) == collide) return;
  if (collide) {
    impl_->matrix[a] |= 1u << b;
    impl_->matrix[b] |= 1u << a;
  } else {
    impl_->matrix[a] &= ~(1u << b);
    impl_->matrix[b] &= ~(1u << a);
  }
  // Re-entering the broadphase drops the pairs the new table forbids.
  for (auto& state : impl_->colliders) {
    if (state->isStandalone()) {
      impl_->RemoveStandalone(*state);
      impl_->AddStandalone(*state);
    }
  }
  for (auto& body : impl_->bodies) {
    impl_->RemoveBody(*body);
    impl_->AddBody(*body);
  }
}

namespace physics_detail {

bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const {
  if (!(a->m_collisionFilterGroup & b->m_collisionFilterMask) ||
      !(b->m_collisionFilterGroup & a->m_collisionFilterMask)) {
    return false;
  }
  const ObjectInfo& infoA = InfoOf(a);
  const ObjectInfo& infoB = InfoOf(b);
  // An info without a body belongs to a collider's own object, whose owning body may be null.
  auto bodyOf = [](const ObjectInfo& info) -> const BodyState* {
    return info.body ? info.body : info.collider->body;
  };
  const BodyState* bodyA = bodyOf(infoA);
  const BodyState* bodyB = bodyOf(infoB);
  if (bodyA && bodyA == bodyB) return false;  // a body never meets its own triggers
  auto dynamic = [](const ObjectInfo& info) { return info.body && !info.body->kinematic; };
  if (dynamic(infoA) || dynamic(infoB)) return true;
  // With no dynamic side left, only a trigger gives the pair a use, and one side needs a body: a
  // kinematic body against a static trigger passes, but against a static wall it does not, nor do
  // two static triggers.
  bool trigger = (infoA.collider && infoA.collider->key.trigger) ||
                 (infoB.collider && infoB.collider->key.trigger);
  return trigger && (bodyA || bodyB);
}

void DynamicsWorld::updateAabbs() {
  for (int i = 0; i < m_collisionObjects.size(); ++i) {
    btCollisionObject* object = m_collisionObjects[i];
    if ((m_forceUpdateAllAabbs || object->isActive()) && !IsShapeless(*object)) {
      updateSingleAabb(object);
    }
  }
}

// Bullet's own test refuses a pair when both objects are inactive. A trigger carried by a body is
// let through even then, so long as neither object excludes the other.
bool Dispatcher::needsCollision(const btCollisionObject* a, const btCollisionObject* b) {
  if (btCollisionDispatcher::needsCollision(a, b)) return true;
  auto riding = [](const btCollisionObject* object) {
    const auto* info = static_cast<const ObjectInfo*>(object->getUserPointer());
    return info && info->collider && info->collider->body && info->collider->key.trigger;
  };
  return (riding(a) || riding(b)) && a->checkCollideWith(b) && b->checkCollideWith(a);
}

}  // namespace physics_detail
}  // namespace rw
