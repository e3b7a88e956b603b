#pragma once

// What the world keeps in Bullet for each collider, body and joint. Internal to the
// physics module.

#include <BulletCollision/BroadphaseCollision/btDbvt.h>
#include <BulletCollision/CollisionDispatch/btGhostObject.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "platform/physics.h"
#include "platform/scene.h"

namespace rw::physics_detail {

inline btVector3 ToBt(Vector3 v) {
  return {v.x, v.y, v.z};
}
inline Vector3 FromBt(const btVector3& v) {
  return {v.x(), v.y(), v.z()};
}
inline btQuaternion ToBt(Quaternion q) {
  return {q.x, q.y, q.z, q.w};
}
inline Quaternion FromBt(const btQuaternion& q) {
  return Quaternion(q.w(), q.x(), q.y(), q.z());
}

/// An object's world position and rotation (no scale), and its scale on its own.
struct Pose {
  Vector3 position{0, 0, 0};
  Quaternion rotation{1, 0, 0, 0};
  Vector3 scale{1, 1, 1};
  bool operator==(const Pose&) const = default;
  btTransform frame() const { return btTransform(ToBt(rotation), ToBt(position)); }
};
/// A pose with whether its frame is a turn and an even scale, so that a child's pose can be
/// worked out from it alone (an uneven scale under a turned child shears).
struct WorldFrame {
  Pose pose;
  bool even = true;
};
/// The object's world pose, worked out from the root down.
Pose WorldPose(const Transform& transform);

/// The world poses of the objects one sync asks about, each worked out once from its
/// parent's: a zombie's limbs share their hips and chest. Equal, bit for bit, to WorldPose.
class PoseMemo {
 public:
  /// Forgets every pose: the transforms may have changed since.
  void Clear() { ++stamp_; }
  /// Valid until the next call.
  const Pose& Of(const Transform& transform) { return FrameOf(transform.object()).pose; }

 private:
  struct Entry {
    std::uint64_t stamp = 0;
    const SceneObject* object = nullptr;
    WorldFrame frame;
  };
  const WorldFrame& FrameOf(const SceneObject& object) {
    if (const std::size_t slot = object.id().index; slot < entries_.size()) {
      const Entry& entry = entries_[slot];
      if (entry.stamp == stamp_ && entry.object == &object) return entry.frame;
    }
    return WorkOut(object);
  }
  const WorldFrame& WorkOut(const SceneObject& object);
  std::vector<Entry> entries_;  // by the object's slot in the scene
  std::uint64_t stamp_ = 1;
};

struct BodyState;
struct JointState;

/// The shape a collider asks for, with its object's scale applied; a change rebuilds it.
struct ShapeKey {
  ColliderShape kind = ColliderShape::Box;
  Vector3 center{0, 0, 0};
  Vector3 dimensions{0, 0, 0};  // box size; sphere radius in x; capsule radius, height, axis
  Vector3 scale{1, 1, 1};
  std::size_t meshVertices = 0;  // a mesh is rebuilt when its sizes change
  std::size_t meshIndices = 0;
  bool trigger = false;
  int layer = 0;
  bool operator==(const ShapeKey&) const = default;
};
ShapeKey KeyOf(const Collider& collider, Vector3 scale);
/// KeyOf(collider, scale) == key, without building the key: asked of every collider each
/// step, so it inlines. The key is this collider's own, so its kind is the collider's.
inline bool KeyMatches(const Collider& collider, Vector3 scale, const ShapeKey& key) {
  if (collider.isTrigger != key.trigger || collider.object().layer() != key.layer ||
      !(scale == key.scale)) {
    return false;
  }
  switch (key.kind) {
    case ColliderShape::Box: {
      const auto* box = static_cast<const BoxCollider*>(&collider);
      return box->center == key.center && box->size == key.dimensions;
    }
    case ColliderShape::Sphere: {
      const auto* sphere = static_cast<const SphereCollider*>(&collider);
      return sphere->center == key.center && Vector3(sphere->radius, 0, 0) == key.dimensions;
    }
    case ColliderShape::Capsule: {
      const auto* capsule = static_cast<const CapsuleCollider*>(&collider);
      return capsule->center == key.center &&
             Vector3(capsule->radius, capsule->height, float(int(capsule->direction))) ==
                 key.dimensions;
    }
    case ColliderShape::Mesh: {
      const auto* mesh = static_cast<const MeshCollider*>(&collider);
      return mesh->mesh.vertices.size() == key.meshVertices &&
             mesh->mesh.indices.size() == key.meshIndices;
    }
  }
  return false;
}

/// Tells a Bullet object which of ours it is (its user pointer).
struct ObjectInfo {
  struct ColliderState* collider = nullptr;  // a standalone static collider or trigger
  BodyState* body = nullptr;                 // a rigid body (compound of solid colliders)
};

struct ColliderState {
  Collider* collider = nullptr;
  std::uint64_t serial = 0;  // orders trigger pairs deterministically
  std::size_t index = 0;     // in the world's list
  ShapeKey key;
  BodyState* body = nullptr;
  int childIndex = -1;  // in the body's compound, for solid colliders of a body
  btTransform centerOffset = btTransform::getIdentity();  // the shape's frame in its object's frame
  bool centered = false;  // that frame is the object's own: most hit boxes
  /// The shape's frame for its object at `pose`.
  btTransform FrameAt(const Pose& pose) const {
    return centered ? pose.frame() : pose.frame() * centerOffset;
  }
  std::unique_ptr<btCollisionShape> shape;
  ShapeKey shapeKey;  // what `shape` was built for
  std::unique_ptr<btTriangleIndexVertexArray> meshArrays;
  std::vector<btVector3> meshVertices;
  std::vector<int> meshIndices;
  std::unique_ptr<btCollisionObject> standalone;  // static solid or trigger ghost
  ObjectInfo info;
  Pose syncedPose;  // of the collider's object at the last sync
  // A quiet trigger whose move keeps it inside its loose leaf is placed in Bullet only when
  // a query reaches that leaf: most steps of a horde's hit boxes are never looked at.
  bool placed = true;
  btScalar reach = 0;         // no point of the shape lies farther from its object's origin
  btScalar boundsRadius = 0;  // nor from the centre of its box below
  // A box about the shape in its object's frame, by centre and half sizes.
  btVector3 boundsCenter{0, 0, 0};
  btVector3 boundsHalf{0, 0, 0};
  std::size_t pairCount = 0;
  // A trigger nobody hears of sits in the world's quiet tree instead of the broadphase,
  // under a proxy of its own so that queries treat it like any other.
  btDbvtNode* quietLeaf = nullptr;
  btDbvt* quietTree = nullptr;  // the one of the layer it was placed on
  btBroadphaseProxy quietProxy;

  bool isStandalone() const { return standalone != nullptr; }
  /// The shape's frame as the simulation has it.
  btTransform shapeWorld() const;
  /// Puts the Bullet object, and a quiet trigger's exact bounds, where `syncedPose` says.
  void Place();
  /// Becomes a newly made state, out of Bullet, keeping only a shape that is not a mesh's:
  /// the next collider to take it builds none when it asks for the same one.
  void Recycle();
};

/// Places a quiet trigger's collider before anything reads the proxy's bounds or shape.
inline void PlaceForQuery(const btBroadphaseProxy& proxy) {
  const auto* object = static_cast<const btCollisionObject*>(proxy.m_clientObject);
  if (const auto* info = static_cast<const ObjectInfo*>(object->getUserPointer());
      info && info->collider) {
    info->collider->Place();
  }
}

/// The collider a hit or contact point on `object` refers to: a standalone object's own,
/// or for a body the compound child `childIndex` names (ignored for a body of one solid).
/// Null for an object that is not ours or a child index out of range.
ColliderState* ColliderAt(const btCollisionObject* object, int childIndex);

struct BodyState {
  Rigidbody* rigidbody = nullptr;
  PhysicsWorld::Impl* world = nullptr;
  std::size_t index = 0;
  std::unique_ptr<btRigidBody> body;
  std::unique_ptr<btCompoundShape> compound;
  btEmptyShape empty;
  std::vector<ColliderState*> solids;    // compound child i is solids[i]
  std::vector<ColliderState*> triggers;  // ghosts that move with the body
  btVector3 centerOfMass{0, 0, 0};       // in the object's frame
  ObjectInfo info;
  std::uint32_t layerBits = 0;  // the layers of the solids
  // Settings as last applied to Bullet.
  float mass = 0;
  bool kinematic = false;
  bool gravity = true;
  RigidbodyConstraints constraints = RigidbodyConstraints::None;
  std::uint32_t excludedLayers = 0;
  Pose syncedPose;         // of the object, when last read or written
  bool wasActive = false;  // awake when the current step began
  // In the dynamics world; Bullet's own isInWorld asks the broadphase, which a shapeless
  // body is kept out of.
  bool inWorld = false;
  std::vector<JointState*> joints;

  /// The object frame that the Bullet frame (at the centre of mass) stands for.
  btTransform objectFrame() const;
  /// Becomes a newly made state whose lists keep their room; the body must be out of the
  /// world.
  void Recycle();
};

struct JointState {
  Joint* joint = nullptr;
  std::size_t index = 0;
  BodyState* a = nullptr;
  BodyState* b = nullptr;          // null: tied to the world
  Rigidbody* connected = nullptr;  // the connected body when the constraint was made
  ObjectId connectedId;            // its object, as the joint's reference named it
  std::unique_ptr<btTypedConstraint> constraint;
  // In each body's Bullet frame.
  btTransform frameA = btTransform::getIdentity();
  btTransform frameB = btTransform::getIdentity();

  /// Becomes a newly made state; the constraint must be gone.
  void Recycle() { *this = JointState(); }
};

/// A state for a new attach, appended to `list`: a recycled one from `spares` when there is
/// one, so that objects that come and go (pooled zombies, ragdolls) allocate nothing.
template <class State>
State& TakeState(std::vector<std::unique_ptr<State>>& list,
                 std::vector<std::unique_ptr<State>>& spares) {
  std::unique_ptr<State> owned;
  if (spares.empty()) {
    owned = std::make_unique<State>();
  } else {
    owned = std::move(spares.back());
    spares.pop_back();
  }
  State& state = *owned;
  state.index = list.size();
  list.push_back(std::move(owned));
  return state;
}

/// Takes a detached state out of `list` (the last one fills its place) and keeps it, reset,
/// in `spares`.
template <class State>
void RetireState(std::vector<std::unique_ptr<State>>& list,
                 std::vector<std::unique_ptr<State>>& spares, State& state) {
  const std::size_t index = state.index;
  std::unique_ptr<State> owned = std::move(list[index]);
  if (index + 1 != list.size()) {
    list[index] = std::move(list.back());
    list[index]->index = index;
  }
  list.pop_back();
  owned->Recycle();
  spares.push_back(std::move(owned));
}

/// A pair of overlapping colliders, one of them a trigger, lower serial first.
using PairKey = std::pair<std::uint64_t, std::uint64_t>;
/// Objects to tell of a trigger event, each with the other collider of the pair: at most
/// each side's object and each side's body object, so they are kept in place.
class TriggerTargets {
 public:
  using Target = std::pair<SceneObject*, Collider*>;
  void push_back(Target target) {
    if (size_ < targets_.size()) targets_[size_++] = target;
  }
  const Target* begin() const { return targets_.data(); }
  const Target* end() const { return targets_.data() + size_; }
  bool contains(Target target) const { return std::find(begin(), end(), target) != end(); }

 private:
  std::array<Target, 4> targets_{};
  std::size_t size_ = 0;
};
struct TriggerPair {
  Collider* first = nullptr;
  Collider* second = nullptr;
  bool entered = false;  // its enter is being or has been delivered
  /// The objects told of the entry, each with the collider it was told about; exactly
  /// these hear the exit.
  TriggerTargets told;
};

/// The pairs that overlap, in key order: a sorted list rather than a map, so that pairs
/// coming and going allocate nothing once it has held as many as ever overlap at once.
class TriggerPairs {
 public:
  using Entry = std::pair<PairKey, TriggerPair>;
  using iterator = std::vector<Entry>::iterator;

  iterator begin() { return entries_.begin(); }
  iterator end() { return entries_.end(); }
  iterator find(const PairKey& key) {
    auto at = LowerBound(key);
    return at != entries_.end() && at->first == key ? at : entries_.end();
  }
  bool contains(const PairKey& key) { return find(key) != entries_.end(); }
  /// Adds the pair unless one with the key is there already.
  void emplace(const PairKey& key, const TriggerPair& pair) {
    auto at = LowerBound(key);
    if (at == entries_.end() || at->first != key) entries_.insert(at, {key, pair});
  }
  /// The entry after the one erased.
  iterator erase(iterator entry) { return entries_.erase(entry); }

 private:
  iterator LowerBound(const PairKey& key) {
    return std::lower_bound(entries_.begin(), entries_.end(), key,
                            [](const Entry& entry, const PairKey& k) { return entry.first < k; });
  }
  std::vector<Entry> entries_;
};

/// Lets the broadphase pair only what can matter: anything with a dynamic body, and
/// triggers where one side has a body. Static and kinematic solids never meet.
class PairFilter final : public btOverlapFilterCallback {
 public:
  bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override;
};

/// Bullet skips a pair when neither object is awake. Triggers riding on a body sleep as
/// far as Bullet knows, so that it never re-sorts their bounds each step; they still need
/// their pairs tested to notice static shapes.
class Dispatcher final : public btCollisionDispatcher {
 public:
  using btCollisionDispatcher::btCollisionDispatcher;
  bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override;
};

/// Calls `visit` with the proxy of each quiet trigger whose bounds meet `volume`.
template <class Visit>
void ForEachQuietProxy(const btDbvt& tree, const btDbvtVolume& volume, Visit&& visit) {
  struct Policy final : btDbvt::ICollide {
    Policy(Visit& visit, const btDbvtVolume& volume) : visit(visit), volume(volume) {}
    void Process(const btDbvtNode* leaf) override {
      // The leaf's box is loose; the proxy holds the shape's own bounds.
      auto& proxy = *static_cast<btBroadphaseProxy*>(leaf->data);
      PlaceForQuery(proxy);
      if (TestAabbAgainstAabb2(proxy.m_aabbMin, proxy.m_aabbMax, volume.Mins(), volume.Maxs())) {
        visit(proxy);
      }
    }
    Visit& visit;
    const btDbvtVolume& volume;
  } policy(visit, volume);
  tree.collideTV(tree.m_root, volume, policy);
}

/// A body without solid colliders has nothing to meet or be hit by, so it stays out of the
/// broadphase (AddBody) and its bounds are never updated: a horde's kinematic limbs would
/// otherwise be re-sorted each step.
class DynamicsWorld final : public btDiscreteDynamicsWorld {
 public:
  using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;
  void updateAabbs() override;
};

/// Shapeless, as a body without solid colliders is.
inline bool IsShapeless(const btCollisionObject& object) {
  return object.getCollisionShape()->getShapeType() == EMPTY_SHAPE_PROXYTYPE;
}

}  // namespace rw::physics_detail

namespace rw {

struct PhysicsWorld::Impl {
  Impl();

  btDefaultCollisionConfiguration configuration;
  physics_detail::Dispatcher dispatcher{&configuration};
  btDbvtBroadphase broadphase;
  /// Triggers on whose objects no component handles trigger events, nor on their bodies'
  /// objects: a zombie's hit boxes and shot detector. They never pair among themselves or
  /// with what nobody hears either; the colliders that are heard look them up each step.
  /// A tree per layer, so that a shot walks only hit boxes and a sight ray only detectors.
  std::array<btDbvt, 32> quietTriggers;
  std::uint32_t quietLayers = 0;  // every layer a quiet trigger has been on

  /// Calls `visit` with each quiet tree of the `layers` that holds anything.
  template <class Visit>
  void ForEachQuietTree(std::uint32_t layers, Visit&& visit) const {
    for (std::uint32_t left = layers & quietLayers; left != 0; left &= left - 1) {
      const btDbvt& tree = quietTriggers[std::size_t(std::countr_zero(left))];
      if (tree.m_root) visit(tree);
    }
  }
  btSequentialImpulseConstraintSolver solver;
  physics_detail::DynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
  physics_detail::PairFilter filter;
  std::array<std::uint32_t, 32> matrix{};
  Vector3 gravity{0, -9.81f, 0};

  std::vector<std::unique_ptr<physics_detail::ColliderState>> colliders;
  std::vector<std::unique_ptr<physics_detail::BodyState>> bodies;
  std::vector<std::unique_ptr<physics_detail::JointState>> joints;
  // Detached states, reset, for the next attach (TakeState, RetireState).
  std::vector<std::unique_ptr<physics_detail::ColliderState>> spareColliders;
  std::vector<std::unique_ptr<physics_detail::BodyState>> spareBodies;
  std::vector<std::unique_ptr<physics_detail::JointState>> spareJoints;
  using Pairs = physics_detail::TriggerPairs;
  Pairs pairs;
  /// The trigger overlaps found after a step, reused from step to step.
  struct Overlap {
    physics_detail::PairKey key;
    Collider* first = nullptr;
    Collider* second = nullptr;
  };
  std::vector<Overlap> overlaps;
  // Attached since the last step: code often sets fields and positions right after
  // AddComponent, and queries in the same frame should see them.
  std::vector<physics_detail::ColliderState*> freshColliders;
  std::vector<physics_detail::BodyState*> freshBodies;
  // Lists that live from step to step so that a settled scene's steps allocate nothing.
  std::vector<physics_detail::ColliderState*> syncingColliders;
  std::vector<physics_detail::BodyState*> syncingBodies;
  struct Moving {
    int depth = 0;
    std::size_t index = 0;
    physics_detail::BodyState* body = nullptr;
  };
  std::vector<Moving> writeOrder;
  // Lists for attaching and detaching a body and for rebuilding its compound.
  std::vector<Collider*> bodyColliders;
  std::vector<physics_detail::ColliderState*> riders;
  std::vector<btTransform> childOffsets;
  std::vector<physics_detail::TriggerTargets> exits;
  std::vector<Overlap> enters;
  std::uint64_t nextSerial = 1;
  physics_detail::PoseMemo poses;  // of the sync under way

  // Placement in Bullet (world.cpp, bodies.cpp).
  void AddStandalone(physics_detail::ColliderState& state);
  void RemoveStandalone(physics_detail::ColliderState& state);
  void Bind(physics_detail::ColliderState& state);
  void Unbind(physics_detail::ColliderState& state);
  void RebuildBody(physics_detail::BodyState& body);
  void AddBody(physics_detail::BodyState& body);
  void RemoveBody(physics_detail::BodyState& body);
  void ApplySettings(physics_detail::BodyState& body);
  void ApplyFlags(physics_detail::BodyState& body);
  physics_detail::BodyState* BodyFor(const Collider& collider) const;
  std::uint32_t MaskOf(std::uint32_t layerBits) const;
  void Sync();
  void SyncFresh();
  void SyncBody(physics_detail::BodyState& body);
  void SyncCollider(physics_detail::ColliderState& state);
  void WriteBack();

  // Joints (joints.cpp).
  void TryConnect(physics_detail::JointState& joint);
  void MoveJointFrames(physics_detail::BodyState& body, const btVector3& oldCenterOfMass);
  void Disconnect(physics_detail::JointState& joint);
  /// Makes the constraints of joints whose bodies are both in the world, and remakes
  /// those whose connected body changed.
  void SyncJoints();

  // Triggers (triggers.cpp).
  /// Whether a trigger event about this collider would reach any component.
  static bool Heard(const physics_detail::ColliderState& state) {
    if (state.collider->object().handlesTriggers()) return true;
    return state.body && state.body->rigidbody->object().handlesTriggers();
  }
  bool IsQuiet(const physics_detail::ColliderState& state) const {
    return state.key.trigger && !Heard(state);
  }
  void PlaceQuiet(physics_detail::ColliderState& state);
  /// Adds the overlaps of heard colliders with quiet triggers to `found`.
  void FindQuietOverlaps(std::vector<Overlap>& found);
  void UpdateTriggers();
  void DropPairsOf(physics_detail::ColliderState& state);
  /// Erases `pair`, adding the objects that must hear its exit to `exits`; the next pair.
  Pairs::iterator ForgetPair(Pairs::iterator pair,
                             std::vector<physics_detail::TriggerTargets>& exits);
};

}  // namespace rw
