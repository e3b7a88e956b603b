#include <algorithm>
#include <array>
#include <cmath>

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include "platform/physics/bullet_state.h"
#include "platform/physics/exact_rays.h"
#include "platform/physics/shapes.h"

namespace rw {

using physics_detail::ColliderState;
using physics_detail::FromBt;
using physics_detail::ObjectInfo;
using physics_detail::ToBt;

namespace {

// Rays and sweeps stop here when asked for no limit.
constexpr float kFarthest = 1e5f;

const ObjectInfo* InfoOf(const btCollisionObject* object) {
  return static_cast<const ObjectInfo*>(object->getUserPointer());
}

// The layers and trigger choice of one query.
struct QueryFilter {
  LayerMask mask;
  QueryTriggers triggers;

  // Whether anything on the proxy's object could pass, before Bullet tests its shape.
  bool MayPass(const btBroadphaseProxy* proxy) const {
    const ObjectInfo* info = InfoOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    if (!info) return false;
    if (info->body) return (info->body->layerBits & mask.bits) != 0;
    const ColliderState& state = *info->collider;
    if (triggers == QueryTriggers::Ignore && state.collider->isTrigger) return false;
    return mask.Contains(state.key.layer);
  }

  bool Passes(const ColliderState& state) const {
    if (!mask.Contains(state.key.layer)) return false;
    return !(triggers == QueryTriggers::Ignore && state.collider->isTrigger);
  }

  // The collider Bullet hit on `object` (see ColliderAt), when it passes; otherwise null.
  ColliderState* Passing(const btCollisionObject* object, int childIndex) const {
    ColliderState* state = physics_detail::ColliderAt(object, childIndex);
    return state && Passes(*state) ? state : nullptr;
  }
};

int ChildIndex(const btCollisionWorld::LocalShapeInfo* shape) {
  return shape ? shape->m_triangleIndex : -1;
}

btVector3 WorldNormal(const btCollisionObject* object, const btVector3& normal,
                      bool normalInWorldSpace) {
  return normalInWorldSpace ? normal : object->getWorldTransform().getBasis() * normal;
}

RaycastHit MakeHit(const ColliderState& state, btVector3 point, btVector3 normal, float distance) {
  RaycastHit hit;
  hit.point = FromBt(point);
  hit.normal = normal.length2() > 0 ? FromBt(normal.normalized()) : Vector3(0, 1, 0);
  hit.distance = distance;
  hit.collider = state.collider;
  hit.rigidbody = state.body ? state.body->rigidbody : nullptr;
  hit.transform = hit.rigidbody ? &hit.rigidbody->transform() : &state.collider->transform();
  return hit;
}

struct Ray {
  btVector3 from, to;
  float length = 0;
};

std::optional<Ray> MakeRay(Vector3 origin, Vector3 direction, float maxDistance) {
  float length = glm::length(direction);
  if (!(length > 1e-12f) || !(maxDistance > 0) || !std::isfinite(length)) return std::nullopt;
  float reach = std::isfinite(maxDistance) ? std::min(maxDistance, kFarthest) : kFarthest;
  btVector3 from = ToBt(origin);
  return Ray{from, from + ToBt(direction / length) * reach, reach};
}

// Collects ray hits that pass the filter and do not contain the ray's start.
class RayCollector final : public btCollisionWorld::RayResultCallback {
 public:
  RayCollector(btCollisionWorld& world, const Ray& ray, QueryFilter filter, bool all)
      : world_(world), ray_(ray), filter_(filter), all_(all) {
    m_flags = btTriangleRaycastCallback::kF_FilterBackfaces;
  }

  bool needsCollision(btBroadphaseProxy* proxy) const override { return filter_.MayPass(proxy); }

  /// Whether Bullet's test of the object could add anything: some collider of it passes
  /// the filter and does not hold the start (its hit would be dropped). A zombie's sight
  /// ray starts inside its own capsule; the check costs a small part of the test it spares.
  LayerMask Mask() const { return filter_.mask; }
  bool SeesTriggers() const { return filter_.triggers == QueryTriggers::Collide; }

  bool Worth(const btCollisionObject& object) const {
    const ObjectInfo& info = *InfoOf(&object);
    if (info.collider) return Worth(*info.collider);
    return std::any_of(info.body->solids.begin(), info.body->solids.end(),
                       [&](const ColliderState* state) { return Worth(*state); });
  }

  btScalar addSingleResult(btCollisionWorld::LocalRayResult& result,
                           bool normalInWorldSpace) override {
    const btCollisionObject* object = result.m_collisionObject;
    ColliderState* state = filter_.Passing(object, ChildIndex(result.m_localShapeInfo));
    if (!state) return m_closestHitFraction;
    // Worth has ruled out a start inside the object's only collider already.
    if (state->key.kind != ColliderShape::Mesh && !OnlyCollider(*object) &&
        physics_detail::SphereTouches(*state, state->shapeWorld(), ray_.from, 0, world_)) {
      return m_closestHitFraction;  // the ray starts inside it
    }
    btVector3 normal = WorldNormal(object, result.m_hitNormalLocal, normalInWorldSpace);
    btVector3 point = ray_.from.lerp(ray_.to, result.m_hitFraction);
    RaycastHit hit = MakeHit(*state, point, normal, result.m_hitFraction * ray_.length);
    m_collisionObject = object;
    if (all_) {
      auto same = std::find_if(hits.begin(), hits.end(),
                               [&](const RaycastHit& h) { return h.collider == hit.collider; });
      if (same == hits.end()) {
        hits.push_back(hit);
      } else if (hit.distance < same->distance) {
        *same = hit;
      }
      return m_closestHitFraction;  // keep going: every crossing counts
    }
    nearest = hit;
    m_closestHitFraction = result.m_hitFraction;
    return result.m_hitFraction;
  }

  std::optional<RaycastHit> nearest;  // without `all`
  std::vector<RaycastHit> hits;       // with `all`

 private:
  static bool OnlyCollider(const btCollisionObject& object) {
    const ObjectInfo& info = *InfoOf(&object);
    return info.collider || info.body->solids.size() == 1;
  }

  bool Worth(const ColliderState& state) const {
    if (!filter_.Passes(state)) return false;
    return state.key.kind == ColliderShape::Mesh ||
           !physics_detail::SphereTouches(state, state.shapeWorld(), ray_.from, 0, world_);
  }

  btCollisionWorld& world_;
  Ray ray_;
  QueryFilter filter_;
  bool all_;
};

// Cosine of the angle between a sweep and a surface below which the sweep only grazes it
// (about 6 degrees).
constexpr btScalar kGrazingCosine = 0.1f;

class SweepCollector final : public btCollisionWorld::ConvexResultCallback {
 public:
  SweepCollector(btCollisionWorld& world, const Ray& ray, btScalar radius, QueryFilter filter)
      : world_(world), ray_(ray), radius_(radius), filter_(filter) {}

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return filter_.MayPass(proxy) && !StartsInside(*proxy);
  }

  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result,
                           bool normalInWorldSpace) override {
    const btCollisionObject* object = result.m_hitCollisionObject;
    ColliderState* state = filter_.Passing(object, ChildIndex(result.m_localShapeInfo));
    if (!state) return m_closestHitFraction;
    if (physics_detail::SphereTouches(*state, state->shapeWorld(), ray_.from, radius_, world_)) {
      return m_closestHitFraction;  // overlaps the sphere where it starts
    }
    btVector3 normal = WorldNormal(object, result.m_hitNormalLocal, normalInWorldSpace);
    // The collision margin reports a surface the sphere only slides along, such as a wall
    // beside a downward probe; a sweep hits what it moves into.
    const btVector3 heading = (ray_.to - ray_.from) / ray_.length;
    if (normal.dot(heading) > -kGrazingCosine) return m_closestHitFraction;
    hit = MakeHit(*state, result.m_hitPointLocal, normal, result.m_hitFraction * ray_.length);
    m_closestHitFraction = result.m_hitFraction;
    return result.m_hitFraction;
  }

  std::optional<RaycastHit> hit;

 private:
  // Whether every shape of the proxy's object overlaps the sphere where it starts: a hit
  // on it would only be dropped, after Bullet has worked out the overlap at length (the
  // player's ground probe begins inside its own capsule every step).
  bool StartsInside(const btBroadphaseProxy& proxy) const {
    const ObjectInfo& info = *InfoOf(static_cast<const btCollisionObject*>(proxy.m_clientObject));
    auto inside = [&](const ColliderState& state) {
      return state.key.kind != ColliderShape::Mesh &&
             physics_detail::SphereTouches(state, state.shapeWorld(), ray_.from, radius_, world_);
    };
    if (info.collider) return inside(*info.collider);
    const auto& solids = info.body->solids;
    return !solids.empty() && std::all_of(solids.begin(), solids.end(),
                                          [&](const ColliderState* s) { return inside(*s); });
  }

  btCollisionWorld& world_;
  Ray ray_;
  btScalar radius_;
  QueryFilter filter_;
};

class OverlapCollector final : public btCollisionWorld::ContactResultCallback {
 public:
  explicit OverlapCollector(QueryFilter filter) : filter_(filter) {}

  bool needsCollision(btBroadphaseProxy* proxy) const override { return filter_.MayPass(proxy); }

  btScalar addSingleResult(btManifoldPoint& contact, const btCollisionObjectWrapper* a, int,
                           int indexA, const btCollisionObjectWrapper* b, int,
                           int indexB) override {
    if (contact.getDistance() > 0) return 0;
    // One side is the probe sphere, which carries no user pointer.
    bool probeIsA = InfoOf(a->getCollisionObject()) == nullptr;
    const btCollisionObject* object = probeIsA ? b->getCollisionObject() : a->getCollisionObject();
    ColliderState* state = filter_.Passing(object, probeIsA ? indexB : indexA);
    if (!state) return 0;
    if (std::find(found.begin(), found.end(), state->collider) == found.end()) {
      found.push_back(state->collider);
    }
    return 0;
  }

  std::vector<Collider*> found;

 private:
  QueryFilter filter_;
};

// Tests the ray against the object's shapes exactly and hands the collector what it
// enters; false, testing nothing, when a shape is one only Bullet can test (a mesh).
bool CastExactly(const btCollisionObject& object, const Ray& ray, RayCollector& collector) {
  const btCollisionShape& shape = *object.getCollisionShape();
  const btTransform& world = object.getWorldTransform();
  auto test = [&](const btCollisionShape& part, const btTransform& placed, int child) {
    physics_detail::RayEntry entry;
    if (!physics_detail::EnterShape(part, placed, ray.from, ray.to, collector.m_closestHitFraction,
                                    entry) ||
        entry.fraction >= collector.m_closestHitFraction) {
      return;
    }
    btCollisionWorld::LocalShapeInfo info;
    info.m_shapePart = -1;
    info.m_triangleIndex = child;
    btCollisionWorld::LocalRayResult result(&object, child >= 0 ? &info : nullptr, entry.normal,
                                            entry.fraction);
    collector.addSingleResult(result, true);
  };
  if (physics_detail::HasExactRayTest(shape)) {
    test(shape, world, -1);
    return true;
  }
  if (shape.getShapeType() != COMPOUND_SHAPE_PROXYTYPE) return false;
  const auto& compound = static_cast<const btCompoundShape&>(shape);
  for (int i = 0; i < compound.getNumChildShapes(); ++i) {
    if (!physics_detail::HasExactRayTest(*compound.getChildShape(i))) return false;
  }
  for (int i = 0; i < compound.getNumChildShapes(); ++i) {
    test(*compound.getChildShape(i), world * compound.getChildTransform(i), i);
  }
  return true;
}

// Bullet's own rayTest visits every box along the whole ray, hit or not. Walking the
// broadphase trees nearer child first and skipping what lies beyond the closest hit so
// far makes a shot that strikes something near cost only the near part.
void WalkRay(const PhysicsWorld::Impl& impl, const Ray& ray, RayCollector& collector) {
  const btVector3 delta = ray.to - ray.from;
  btVector3 inverse;
  unsigned signs[3];
  for (int axis = 0; axis < 3; ++axis) {
    inverse[axis] = delta[axis] == 0 ? BT_LARGE_FLOAT : 1 / delta[axis];
    signs[axis] = inverse[axis] < 0;
  }
  const btTransform from(btQuaternion::getIdentity(), ray.from);
  const btTransform to(btQuaternion::getIdentity(), ray.to);
  auto entry = [&](const btDbvtNode* node, btScalar& t) {
    const btVector3 bounds[2] = {node->volume.Mins(), node->volume.Maxs()};
    return btRayAabb2(ray.from, inverse, signs, bounds, t, 0, collector.m_closestHitFraction);
  };
  // A hair of room, so that a ray that grazes the bounds still goes to the exact test.
  const btVector3 room(1e-4f, 1e-4f, 1e-4f);
  auto Crosses = [&](const btBroadphaseProxy& proxy) {
    const btVector3 bounds[2] = {proxy.m_aabbMin - room, proxy.m_aabbMax + room};
    btScalar t;
    return btRayAabb2(ray.from, inverse, signs, bounds, t, 0, collector.m_closestHitFraction);
  };
  // A balanced tree of a few thousand shapes is a few dozen levels deep; the spill
  // vector only serves a degenerate one.
  using Entry = std::pair<const btDbvtNode*, btScalar>;
  std::array<Entry, 128> fixed;
  std::vector<Entry> spill;
  std::size_t size = 0;
  auto push = [&](const btDbvtNode* node, btScalar t) {
    if (size < fixed.size()) {
      fixed[size] = {node, t};
    } else {
      spill.emplace_back(node, t);
    }
    ++size;
  };
  auto pop = [&] {
    --size;
    if (size < fixed.size()) return fixed[size];
    Entry last = spill.back();
    spill.pop_back();
    return last;
  };
  // The broadphase's two trees, then the quiet ones: only triggers, one layer each.
  std::array<const btDbvt*, 34> trees{&impl.broadphase.m_sets[0], &impl.broadphase.m_sets[1]};
  std::size_t treeCount = 2;
  if (collector.SeesTriggers()) {
    impl.ForEachQuietTree(collector.Mask().bits,
                          [&](const btDbvt& quiet) { trees[treeCount++] = &quiet; });
  }
  for (std::size_t i = 0; i < treeCount; ++i) {
    const btDbvt* tree = trees[i];
    btScalar t;
    if (!tree->m_root || !entry(tree->m_root, t)) continue;
    push(tree->m_root, t);
    while (size > 0) {
      auto [node, enter] = pop();
      if (enter >= collector.m_closestHitFraction) continue;
      if (node->isleaf()) {
        auto* proxy = static_cast<btBroadphaseProxy*>(node->data);
        if (!collector.needsCollision(proxy)) continue;
        if (i >= 2) physics_detail::PlaceForQuery(*proxy);
        // A leaf's box is looser than its proxy's, which bounds the shape itself.
        if (!Crosses(*proxy)) continue;
        auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
        if (!collector.Worth(*object)) continue;
        if (CastExactly(*object, ray, collector)) continue;
        btCollisionWorld::rayTestSingle(from, to, object, object->getCollisionShape(),
                                        object->getWorldTransform(), collector);
        continue;
      }
      btScalar t0, t1;
      bool hit0 = entry(node->childs[0], t0);
      bool hit1 = entry(node->childs[1], t1);
      if (hit0 && hit1) {
        bool firstNearer = t0 <= t1;
        push(firstNearer ? node->childs[1] : node->childs[0], firstNearer ? t1 : t0);
        push(firstNearer ? node->childs[0] : node->childs[1], firstNearer ? t0 : t1);
      } else if (hit0) {
        push(node->childs[0], t0);
      } else if (hit1) {
        push(node->childs[1], t1);
      }
    }
  }
}

}  // namespace

std::optional<RaycastHit> PhysicsWorld::Raycast(Vector3 origin, Vector3 direction,
                                                float maxDistance, LayerMask mask,
                                                QueryTriggers triggers) const {
  auto ray = MakeRay(origin, direction, maxDistance);
  if (!ray) return std::nullopt;
  impl_->SyncFresh();
  RayCollector collector(impl_->world, *ray, {mask, triggers}, false);
  WalkRay(*impl_, *ray, collector);
  return collector.nearest;
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(Vector3 origin, Vector3 direction,
                                                 float maxDistance, LayerMask mask,
                                                 QueryTriggers triggers) const {
  auto ray = MakeRay(origin, direction, maxDistance);
  if (!ray) return {};
  impl_->SyncFresh();
  RayCollector collector(impl_->world, *ray, {mask, triggers}, true);
  WalkRay(*impl_, *ray, collector);
  std::stable_sort(
      collector.hits.begin(), collector.hits.end(),
      [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
  return std::move(collector.hits);
}

std::optional<RaycastHit> PhysicsWorld::SphereCast(Vector3 origin, float radius, Vector3 direction,
                                                   float maxDistance, LayerMask mask,
                                                   QueryTriggers triggers) const {
  auto ray = MakeRay(origin, direction, maxDistance);
  if (!ray || !(radius > 0)) return std::nullopt;
  btSphereShape sphere(radius);
  impl_->SyncFresh();
  SweepCollector collector(impl_->world, *ray, radius, {mask, triggers});
  const btTransform from(btQuaternion::getIdentity(), ray->from);
  const btTransform to(btQuaternion::getIdentity(), ray->to);
  impl_->world.convexSweepTest(&sphere, from, to, collector);
  const btVector3 reach(radius, radius, radius);
  btVector3 low = ray->from, high = ray->from;
  low.setMin(ray->to);
  high.setMax(ray->to);
  const btDbvtVolume swept = btDbvtVolume::FromMM(low - reach, high + reach);
  const std::uint32_t quietLayers = triggers == QueryTriggers::Collide ? mask.bits : 0;
  impl_->ForEachQuietTree(quietLayers, [&](const btDbvt& tree) {
    physics_detail::ForEachQuietProxy(tree, swept, [&](btBroadphaseProxy& proxy) {
      if (!collector.needsCollision(&proxy)) return;
      auto* object = static_cast<btCollisionObject*>(proxy.m_clientObject);
      btCollisionWorld::objectQuerySingle(&sphere, from, to, object, object->getCollisionShape(),
                                          object->getWorldTransform(), collector, 0);
    });
  });
  return collector.hit;
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(Vector3 center, float radius, LayerMask mask,
                                                   QueryTriggers triggers) const {
  if (!(radius > 0)) return {};
  btSphereShape sphere(radius);
  btCollisionObject probe;
  probe.setCollisionShape(&sphere);
  probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(center)));
  impl_->SyncFresh();
  OverlapCollector collector({mask, triggers});
  impl_->world.contactTest(&probe, collector);
  const btVector3 reach(radius, radius, radius);
  const btDbvtVolume around = btDbvtVolume::FromMM(ToBt(center) - reach, ToBt(center) + reach);
  const std::uint32_t quietLayers = triggers == QueryTriggers::Collide ? mask.bits : 0;
  impl_->ForEachQuietTree(quietLayers, [&](const btDbvt& tree) {
    physics_detail::ForEachQuietProxy(tree, around, [&](btBroadphaseProxy& proxy) {
      if (!collector.needsCollision(&proxy)) return;
      impl_->world.contactPairTest(&probe, static_cast<btCollisionObject*>(proxy.m_clientObject),
                                   collector);
    });
  });
  return std::move(collector.found);
}

std::vector<Collider*> PhysicsWorld::StaticColliders(QueryTriggers triggers) const {
  impl_->SyncFresh();
  std::vector<const ColliderState*> found;
  for (const auto& state : impl_->colliders) {
    if (state->body || (triggers == QueryTriggers::Ignore && state->key.trigger)) continue;
    found.push_back(state.get());
  }
  std::sort(found.begin(), found.end(),
            [](const ColliderState* a, const ColliderState* b) { return a->serial < b->serial; });
  std::vector<Collider*> colliders;
  for (const ColliderState* state : found) colliders.push_back(state->collider);
  return colliders;
}

}  // namespace rw
