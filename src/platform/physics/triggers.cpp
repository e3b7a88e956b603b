#include <algorithm>

#include "platform/physics/bullet_state.h"

namespace rw {

using physics_detail::ColliderAt;
using physics_detail::ColliderState;
using physics_detail::PairKey;
using physics_detail::TriggerPair;
using Overlap = PhysicsWorld::Impl::Overlap;

namespace {

SceneObject* BodyObjectOf(const Collider& collider) {
  Rigidbody* body = collider.attachedRigidbody();
  return body ? &body->object() : nullptr;
}

using Targets = physics_detail::TriggerTargets;

// Who hears about a pair: each collider's object, and each side's body object when that
// is another object, each told about the other collider once.
Targets TargetsOf(Collider& a, Collider& b) {
  Targets targets;
  auto add = [&](SceneObject* object, Collider* other) {
    if (!object) return;
    const Targets::Target target{object, other};
    if (!targets.contains(target)) targets.push_back(target);
  };
  add(&a.object(), &b);
  add(&b.object(), &a);
  add(BodyObjectOf(a), &b);
  add(BodyObjectOf(b), &a);
  return targets;
}

// An object on its way out (deactivated, or removed at the end of this frame) hears
// nothing more, whatever order its components go down in.
bool Listening(const SceneObject& object) {
  return object.activeInHierarchy() && !object.removalPending();
}

void SendExit(const Targets& targets) {
  for (auto [object, other] : targets) {
    if (!Listening(*object)) continue;
    // Handlers may add components; indices stay valid where iterators would not.
    for (std::size_t i = 0; i < object->components().size(); ++i) {
      Component& component = *object->components()[i];
      if (component.isActiveAndEnabled()) component.OnTriggerExit(*other);
    }
  }
}

// Whether the shapes of a heard collider and a quiet trigger overlap; the heard side may
// be one solid in a body's compound, so only its own contacts count.
class OverlapTest final : public btCollisionWorld::ContactResultCallback {
 public:
  explicit OverlapTest(const ColliderState& heard) : heard_(heard) {}

  btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* a, int,
                           int indexA, const btCollisionObjectWrapper* b, int,
                           int indexB) override {
    if (point.getDistance() >= 0) return 0;
    if (ColliderAt(a->getCollisionObject(), indexA) == &heard_ ||
        ColliderAt(b->getCollisionObject(), indexB) == &heard_) {
      overlapping = true;
    }
    return 0;
  }

  bool overlapping = false;

 private:
  const ColliderState& heard_;
};

}  // namespace

void PhysicsWorld::Impl::FindQuietOverlaps(std::vector<Overlap>& found) {
  if (quietLayers == 0) return;
  for (const auto& owned : colliders) {
    ColliderState& heard = *owned;
    if (heard.quietLeaf || !Heard(heard)) continue;
    btCollisionObject* object = heard.isStandalone() ? heard.standalone.get()
                                : heard.body         ? heard.body->body.get()
                                                     : nullptr;
    if (!object || !object->getBroadphaseHandle()) continue;
    btVector3 min, max;
    const btTransform frame = heard.shapeWorld();
    heard.shape->getAabb(frame, min, max);
    auto meet = [&](btBroadphaseProxy& proxy) {
      ColliderState& quiet = *ColliderAt(static_cast<btCollisionObject*>(proxy.m_clientObject), -1);
      ColliderState* a = &heard;
      ColliderState* b = &quiet;
      if (!a->body && !b->body) return;  // static triggers in static geometry stay silent
      if (a->body && a->body == b->body) return;
      if (!(matrix[a->key.layer] >> b->key.layer & 1u)) return;
      OverlapTest test(heard);
      world.contactPairTest(object, quiet.standalone.get(), test);
      if (!test.overlapping) return;
      if (a->serial > b->serial) std::swap(a, b);
      found.push_back({PairKey{a->serial, b->serial}, a->collider, b->collider});
    };
    const btDbvtVolume volume = btDbvtVolume::FromMM(min, max);
    ForEachQuietTree(matrix[heard.key.layer], [&](const btDbvt& tree) {
      physics_detail::ForEachQuietProxy(tree, volume, meet);
    });
  }
}

void PhysicsWorld::Impl::UpdateTriggers() {
  // Kept across steps so that a settled set of overlaps costs no allocation.
  std::vector<Overlap>& current = overlaps;
  current.clear();
  const int manifolds = dispatcher.getNumManifolds();
  for (int m = 0; m < manifolds; ++m) {
    const btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(m);
    const btCollisionObject* objectA = manifold->getBody0();
    const btCollisionObject* objectB = manifold->getBody1();
    if (objectA->hasContactResponse() && objectB->hasContactResponse()) continue;
    for (int p = 0; p < manifold->getNumContacts(); ++p) {
      const btManifoldPoint& point = manifold->getContactPoint(p);
      if (point.getDistance() >= 0) continue;
      ColliderState* a = ColliderAt(objectA, point.m_index0);
      ColliderState* b = ColliderAt(objectB, point.m_index1);
      if (!a || !b || a == b || !(a->key.trigger || b->key.trigger)) continue;
      if (!a->body && !b->body) continue;  // static triggers in static geometry stay silent
      if (a->body && a->body == b->body) continue;
      if (!(matrix[a->key.layer] >> b->key.layer & 1u)) continue;
      if (a->serial > b->serial) std::swap(a, b);
      current.push_back({PairKey{a->serial, b->serial}, a->collider, b->collider});
    }
  }
  FindQuietOverlaps(current);
  std::sort(current.begin(), current.end(),
            [](const Overlap& x, const Overlap& y) { return x.key < y.key; });
  current.erase(std::unique(current.begin(), current.end(),
                            [](const Overlap& x, const Overlap& y) { return x.key == y.key; }),
                current.end());

  // Both lists are in key order: one walk finds the pairs that ended and those that began.
  exits.clear();
  enters.clear();
  auto overlap = current.begin();
  for (auto it = pairs.begin(); it != pairs.end();) {
    while (overlap != current.end() && overlap->key < it->first) {
      enters.push_back(*overlap);
      ++overlap;
    }
    if (overlap != current.end() && overlap->key == it->first) {
      ++overlap;
      ++it;
      continue;
    }
    it = ForgetPair(it, exits);
  }
  enters.insert(enters.end(), overlap, current.end());
  for (const Overlap& entry : enters) {
    pairs.emplace(entry.key, TriggerPair{entry.first, entry.second, false, {}});
    ++entry.first->state_->pairCount;
    ++entry.second->state_->pairCount;
  }
  for (const Targets& targets : exits) SendExit(targets);
  for (const Overlap& entry : enters) {
    const PairKey& key = entry.key;
    auto found = pairs.find(key);
    if (found == pairs.end() || found->second.entered) continue;
    found->second.entered = true;
    const Targets targets = TargetsOf(*found->second.first, *found->second.second);
    for (auto [object, other] : targets) {
      if (!Listening(*object)) continue;
      // A handler may take either collider out of the world; whoever has not been told of
      // the entry by then never hears of the pair at all.
      found = pairs.find(key);
      if (found == pairs.end()) break;
      found->second.told.push_back({object, other});
      for (std::size_t i = 0; i < object->components().size(); ++i) {
        Component& component = *object->components()[i];
        if (!component.isActiveAndEnabled()) continue;
        if (!pairs.contains(key)) break;
        component.OnTriggerEnter(*other);
      }
    }
  }
}

PhysicsWorld::Impl::Pairs::iterator PhysicsWorld::Impl::ForgetPair(Pairs::iterator pair,
                                                                   std::vector<Targets>& exits) {
  exits.push_back(pair->second.told);
  --pair->second.first->state_->pairCount;
  --pair->second.second->state_->pairCount;
  return pairs.erase(pair);
}

void PhysicsWorld::Impl::DropPairsOf(ColliderState& state) {
  if (state.pairCount == 0) return;
  std::vector<Targets> exits;
  for (auto it = pairs.begin(); it != pairs.end();) {
    if (it->first.first != state.serial && it->first.second != state.serial) {
      ++it;
      continue;
    }
    it = ForgetPair(it, exits);
  }
  for (const Targets& targets : exits) SendExit(targets);
}

}  // namespace rw
