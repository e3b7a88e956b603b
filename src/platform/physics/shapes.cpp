/*
 * Turns the settings of collider components into Bullet shapes, and measures and tests the
 * results. KeyOf copies a collider's settings into a key; BuildShape reads that key, plus the
 * triangles for a mesh, and fills the shape, offset and bounds in a ColliderState. VolumeOf and
 * SphereTouches cast the stored shape by the key's kind, so both need BuildShape to have run for
 * that key. Scale is baked into the shapes, which leaves the transforms around them rigid.
 */
#include "platform/physics/shapes.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace rw {

// Inclusive on all six faces, so a box of zero size still contains its own centre.
bool Bounds::Contains(Vector3 point) const {
  Vector3 low = min(), high = max();
  return point.x >= low.x && point.x <= high.x && point.y >= low.y && point.y <= high.y &&
         point.z >= low.z && point.z <= high.z;
}

// Appends to whatever the mesh already holds. `size` is the full extent and should not be
// negative: one negative component mirrors the corners and turns the faces inward.
void TriangleMesh::AddBox(Vector3 center, Vector3 size, Quaternion rotation) {
  // Face indices count from here: after one box of 8 vertices, corner 3 of the next is index 11.
  const int first = int(vertices.size());
  Vector3 half = size * 0.5f;
  for (int i = 0; i < 8; ++i) {
    Vector3 corner((i & 1) ? half.x : -half.x, (i & 2) ? half.y : -half.y,
                   (i & 4) ? half.z : -half.z);
    vertices.push_back(center + rotation * corner);
  }
  // Corner i has x set by bit 0, y by bit 1, z by bit 2; each face wound outward.
  static constexpr int kFaces[12][3] = {
      {0, 2, 3}, {0, 3, 1},  // -z
      {4, 5, 7}, {4, 7, 6},  // +z
      {0, 4, 6}, {0, 6, 2},  // -x
      {1, 3, 7}, {1, 7, 5},  // +x
      {0, 1, 5}, {0, 5, 4},  // -y
      {2, 6, 7}, {2, 7, 3},  // +y
  };
  for (const auto& face : kFaces) {
    for (int corner : face) indices.push_back(first + corner);
  }
}

namespace physics_detail {

// Centre and dimensions go in unscaled, with the scale beside them. What `dimensions` means
// depends on the kind, and NewShape must unpack it the same way.
ShapeKey KeyOf(const Collider& collider, Vector3 scale) {
  ShapeKey key;
  key.kind = collider.shape();
  key.scale = scale;
  key.trigger = collider.isTrigger;
  key.layer = collider.object().layer();
  switch (key.kind) {
    case ColliderShape::Box: {
      const auto& box = static_cast<const BoxCollider&>(collider);
      key.center = box.center;
      key.dimensions = box.size;
      break;
    }
    case ColliderShape::Sphere: {
      const auto& sphere = static_cast<const SphereCollider&>(collider);
      key.center = sphere.center;
      key.dimensions = {sphere.radius, 0, 0};
      break;
    }
    case ColliderShape::Capsule: {
      const auto& capsule = static_cast<const CapsuleCollider&>(collider);
      key.center = capsule.center;
      // The axis travels as a float, 0, 1 or 2, and NewShape turns it back into an index.
      key.dimensions = {capsule.radius, capsule.height, float(int(capsule.direction))};
      break;
    }
    case ColliderShape::Mesh: {
      const TriangleMesh& mesh = static_cast<const MeshCollider&>(collider).mesh;
      // Counts alone cannot tell two meshes of equal size apart, so SameShape refuses to match
      // meshes at all.
      key.meshVertices = mesh.vertices.size();
      key.meshIndices = mesh.indices.size();
      break;
    }
  }
  return key;
}

namespace {

// Bullet shapes need some extent; a zero size still blocks as a sliver.
constexpr btScalar kMinimumExtent = 1e-4f;

// A Bullet sphere cannot be stretched, so the largest axis decides: scale (1, -3, 2) gives 3.
btScalar MaxAbs(Vector3 v) {
  return std::max({std::abs(v.x), std::abs(v.y), std::abs(v.z)});
}

// Bullet keeps pointers into the arrays filled here, so they must stay in `state`, unresized, for
// as long as the shape is used.
std::unique_ptr<btCollisionShape> BuildMesh(ColliderState& state) {
  const TriangleMesh& mesh = static_cast<const MeshCollider&>(*state.collider).mesh;
  state.meshVertices.clear();
  state.meshIndices.clear();
  for (Vector3 v : mesh.vertices) state.meshVertices.push_back(ToBt(v * state.key.scale));
  const int count = int(mesh.vertices.size());
  auto valid = [&](int index) { return index >= 0 && index < count; };
  // One or two leftover indices are dropped: 7 indices give triangles at 0 and 3 and ignore the
  // last.
  for (std::size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
    int a = mesh.indices[t], b = mesh.indices[t + 1], c = mesh.indices[t + 2];
    // Bullet does not check indices itself and would read outside the vertex array.
    if (!valid(a) || !valid(b) || !valid(c)) continue;
    state.meshIndices.insert(state.meshIndices.end(), {a, b, c});
  }
  if (state.meshIndices.empty()) {
    // Nothing to collide with; an empty shape keeps the collider's bookkeeping uniform.
    return std::make_unique<btEmptyShape>();
  }
  btIndexedMesh part;
  part.m_numTriangles = int(state.meshIndices.size() / 3);
  // Taken only now that both arrays are full, since growing them could move their storage.
  part.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(state.meshIndices.data());
  part.m_triangleIndexStride = 3 * sizeof(int);
  part.m_numVertices = int(state.meshVertices.size());
  part.m_vertexBase = reinterpret_cast<const unsigned char*>(state.meshVertices.data());
  // btVector3 carries a fourth, padding scalar, so the stride is larger than three scalars.
  part.m_vertexStride = sizeof(btVector3);
  part.m_indexType = PHY_INTEGER;
  part.m_vertexType = sizeof(btScalar) == sizeof(float) ? PHY_FLOAT : PHY_DOUBLE;
  state.meshArrays = std::make_unique<btTriangleIndexVertexArray>();
  state.meshArrays->addIndexedMesh(part, PHY_INTEGER);
  // The constructor builds its tree from the triangles at once, so the arrays must be complete by
  // now.
  return std::make_unique<btBvhTriangleMeshShape>(state.meshArrays.get(), true);
}

std::unique_ptr<btCollisionShape> NewShape(ColliderState& state) {
  const ShapeKey& key = state.key;
  switch (key.kind) {
    case ColliderShape::Box: {
      // Size (2, 1, 0) at scale (1, -2, 1) gives half extents (1, 1, 0.0001): mirroring is dropped
      // and the flat side gets the minimum.
      Vector3 half = glm::abs(key.dimensions * key.scale) * 0.5f;
      return std::make_unique<btBoxShape>(btVector3(std::max(half.x, kMinimumExtent),
                                                    std::max(half.y, kMinimumExtent),
                                                    std::max(half.z, kMinimumExtent)));
    }
    case ColliderShape::Sphere:
      return std::make_unique<btSphereShape>(
          std::max(std::abs(key.dimensions.x) * MaxAbs(key.scale), kMinimumExtent));
    case ColliderShape::Capsule: {
      int axis = std::clamp(int(key.dimensions.z), 0, 2);
      Vector3 scale = glm::abs(key.scale);
      btScalar along = scale[axis];
      // Radius 0.5 and height 2 along y at scale (1, 2, 3): across is 3, so the radius is 1.5; the
      // height is 4, which leaves 1 between the cap centres.
      btScalar across = std::max(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
      btScalar radius = std::max(std::abs(key.dimensions.x) * across, kMinimumExtent);
      // Never shorter than its two caps, or the distance between their centres would go negative.
      btScalar height = std::max(std::abs(key.dimensions.y) * along, 2 * radius);
      btScalar between = height - 2 * radius;  // Bullet measures between the cap centres
      if (axis == 0) return std::make_unique<btCapsuleShapeX>(radius, between);
      if (axis == 2) return std::make_unique<btCapsuleShapeZ>(radius, between);
      return std::make_unique<btCapsuleShape>(radius, between);
    }
    case ColliderShape::Mesh:
      return BuildMesh(state);
  }
  return nullptr;
}

// A shape stands for its kind, size and scale alone: the centre offsets it, and the trigger
// flag and layer say how the world treats it. A mesh's stands for its triangles too.
bool SameShape(const ShapeKey& a, const ShapeKey& b) {
  return a.kind == b.kind && a.kind != ColliderShape::Mesh && a.dimensions == b.dimensions &&
         a.scale == b.scale;
}

}  // namespace

void BuildShape(ColliderState& state) {
  const ShapeKey& key = state.key;
  // The signed scale applies to the centre, so a mirrored object carries its offset to the other
  // side.
  state.centerOffset = key.kind == ColliderShape::Mesh
                           ? btTransform::getIdentity()
                           : btTransform(btQuaternion::getIdentity(), ToBt(key.center * key.scale));
  // Compared with `shapeKey`, the key the held shape was built from, because `key` may already
  // have changed. The old key must not be overwritten before this.
  if (!state.shape || !SameShape(state.shapeKey, key)) state.shape = NewShape(state);
  state.shapeKey = key;
  state.centered = state.centerOffset.getOrigin().isZero() &&
                   state.centerOffset.getBasis() == btMatrix3x3::getIdentity();
  btVector3 center;
  btScalar radius;
  // Offset, sphere centre and radius add up to a distance from the object's origin that no point
  // of the shape exceeds, however the object is turned.
  state.shape->getBoundingSphere(center, radius);
  // A hair more, for the rounding of turning the offset and the bounds.
  state.reach =
      (state.centerOffset.getOrigin().length() + center.length() + radius) * 1.001f + 1e-4f;
  btVector3 min, max;
  state.shape->getAabb(state.centerOffset, min, max);
  state.boundsCenter = (min + max) * 0.5f;
  state.boundsHalf = (max - min) * 0.5f;
  // The box's half diagonal, slightly enlarged: a length of 5 becomes 5.0051.
  state.boundsRadius = state.boundsHalf.length() * 1.001f + 1e-4f;
}

// Measures the built shape rather than the key, so scale and minimum extents are included. Meshes
// count as 0; BodyFor never gives them a body.
float VolumeOf(const ColliderState& state) {
  constexpr float kPi = std::numbers::pi_v<float>;
  switch (state.key.kind) {
    case ColliderShape::Box: {
      btVector3 half = static_cast<const btBoxShape&>(*state.shape).getHalfExtentsWithMargin();
      return 8 * half.x() * half.y() * half.z();
    }
    case ColliderShape::Sphere: {
      float r = static_cast<const btSphereShape&>(*state.shape).getRadius();
      return 4.0f / 3.0f * kPi * r * r * r;
    }
    case ColliderShape::Capsule: {
      const auto& capsule = static_cast<const btCapsuleShape&>(*state.shape);
      // The two caps make one full sphere: r = 1 and h = 2 give 2π + 4/3π, about 10.47.
      float r = capsule.getRadius(), h = 2 * capsule.getHalfHeight();
      return kPi * r * r * h + 4.0f / 3.0f * kPi * r * r * r;
    }
    case ColliderShape::Mesh:
      return 0;
  }
  return 0;
}

namespace {

btScalar DistanceToSegment(btVector3 p, btVector3 a, btVector3 b) {
  btVector3 ab = b - a;
  // A capsule squeezed to a sphere has both ends in one place; t = 0 then avoids dividing by zero.
  btScalar t = ab.length2() > 0
                   ? btClamped((p - a).dot(ab) / ab.length2(), btScalar(0), btScalar(1))
                   : btScalar(0);
  return (p - (a + ab * t)).length();
}

// Lets Bullet's narrow phase compare a temporary sphere with the mesh's standalone object. The
// probe is never added to the world.
bool SphereTouchesMesh(const ColliderState& state, btVector3 point, btScalar radius,
                       btCollisionWorld& world) {
  struct Touch final : btCollisionWorld::ContactResultCallback {
    bool touched = false;
    btScalar addSingleResult(btManifoldPoint& contact, const btCollisionObjectWrapper*, int, int,
                             const btCollisionObjectWrapper*, int, int) override {
      // Bullet also reports near contacts with a positive gap; only real penetration counts.
      if (contact.getDistance() < 0) touched = true;
      return 0;
    }
  };
  if (!state.standalone || radius <= 0) return false;
  btSphereShape sphere(radius);
  btCollisionObject probe;
  probe.setCollisionShape(&sphere);
  probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), point));
  Touch touch;
  world.contactPairTest(&probe, state.standalone.get(), touch);
  return touch.touched;
}

}  // namespace

// For the solid kinds, works in the shape's own frame, where its centre is the origin, and counts
// exact contact as touching.
bool SphereTouches(const ColliderState& state, const btTransform& shapeWorld, btVector3 point,
                   btScalar radius, btCollisionWorld& world) {
  btVector3 local = shapeWorld.invXform(point);
  switch (state.key.kind) {
    case ColliderShape::Box: {
      btVector3 half = static_cast<const btBoxShape&>(*state.shape).getHalfExtentsWithMargin();
      // A point inside clamps to itself, so its distance is 0 and it touches even with radius 0.
      // With half extents of 1, a point at x = 3 is 2 away.
      btVector3 closest(btClamped(local.x(), -half.x(), half.x()),
                        btClamped(local.y(), -half.y(), half.y()),
                        btClamped(local.z(), -half.z(), half.z()));
      return (local - closest).length() <= radius;
    }
    case ColliderShape::Sphere:
      return local.length() <= static_cast<const btSphereShape&>(*state.shape).getRadius() + radius;
    case ColliderShape::Capsule: {
      const auto& capsule = static_cast<const btCapsuleShape&>(*state.shape);
      btVector3 tip(0, 0, 0);
      tip[capsule.getUpAxis()] = capsule.getHalfHeight();
      return DistanceToSegment(local, -tip, tip) <= capsule.getRadius() + radius;
    }
    case ColliderShape::Mesh:
      // Takes the world-space point, not `local`; the mesh's pose comes from its standalone
      // object, not from `shapeWorld`.
      return SphereTouchesMesh(state, point, radius, world);
  }
  return false;
}

}  // namespace physics_detail
}  // namespace rw
