#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math.h"
#include "platform/scene/component.h"

namespace rw {

class Rigidbody;
template <class T>
class Schema;
namespace physics_detail {
struct ColliderState;
}

/// An axis-aligned box in world space.
struct Bounds {
  Vector3 center{0, 0, 0};
  Vector3 extents{0, 0, 0};  ///< half the size along each axis, metres

  Vector3 min() const { return center - extents; }
  Vector3 max() const { return center + extents; }
  Vector3 size() const { return extents * 2.0f; }
  bool Contains(Vector3 point) const;
};

enum class ColliderShape { Box, Sphere, Capsule, Mesh };

/// A shape that blocks bodies and queries, or, as a trigger, reports what enters and
/// leaves it. It belongs to the rigid body on its own object or on the nearest parent;
/// without one it is static and still follows its transform. Shapes follow the object's
/// scale. Changes to the fields take effect at the next physics step; `isTrigger` is read
/// at once by queries that ignore triggers.
class Collider : public Component {
 public:
  ~Collider() override;

  /// Reports overlaps (OnTriggerEnter / OnTriggerExit) instead of blocking.
  bool isTrigger = false;

  virtual ColliderShape shape() const = 0;
  /// The body this collider moves with, or null when it is static.
  Rigidbody* attachedRigidbody() const;
  /// The world-space box around the shape as the simulation last placed it, or the
  /// object's position with no extent while the collider is not in the world.
  Bounds bounds() const;
  /// Colliders carry their object's tag.
  const std::string& tag() const;
  bool CompareTag(std::string_view tag) const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class PhysicsWorld;
  physics_detail::ColliderState* state_ = nullptr;  // owned by the world while enabled
};

class BoxCollider final : public Collider {
 public:
  Vector3 center{0, 0, 0};  ///< in the object's local frame, metres
  Vector3 size{1, 1, 1};    ///< full edge lengths before scaling, metres, >= 0
  ColliderShape shape() const override { return ColliderShape::Box; }
  static void Describe(Schema<BoxCollider>& s);
};

class SphereCollider final : public Collider {
 public:
  Vector3 center{0, 0, 0};  ///< local, metres
  float radius = 0.5f;      ///< metres, >= 0; scaled by the largest axis scale
  ColliderShape shape() const override { return ColliderShape::Sphere; }
  static void Describe(Schema<SphereCollider>& s);
};

enum class CapsuleDirection { X = 0, Y = 1, Z = 2 };

class CapsuleCollider final : public Collider {
 public:
  Vector3 center{0, 0, 0};  ///< local, metres
  float radius = 0.5f;      ///< metres, >= 0
  /// End to end including both caps, metres; below 2 × radius it is a sphere.
  float height = 2.0f;
  CapsuleDirection direction = CapsuleDirection::Y;  ///< the local axis the capsule runs along
  ColliderShape shape() const override { return ColliderShape::Capsule; }
  static void Describe(Schema<CapsuleCollider>& s);
};

/// Triangles in a collider's local frame, counter-clockwise seen from outside.
struct TriangleMesh {
  std::vector<Vector3> vertices;
  std::vector<int> indices;  ///< three per triangle, into `vertices`

  /// Appends the twelve outward-facing triangles of a box: level geometry made of boxes.
  void AddBox(Vector3 center, Vector3 size, Quaternion rotation = Quaternion(1, 0, 0, 0));
  std::size_t triangleCount() const { return indices.size() / 3; }
  static void Describe(Schema<TriangleMesh>& s);
};

/// Static triangle geometry for level walls and floors. Queries never hit its back faces.
/// A mesh collider is always static, even under a rigid body. The shape is rebuilt at the
/// next step when the number of vertices or indices changes; to edit a mesh in place
/// without that, switch the collider off and on.
class MeshCollider final : public Collider {
 public:
  /// Indices outside `vertices` drop their triangle.
  TriangleMesh mesh;
  ColliderShape shape() const override { return ColliderShape::Mesh; }
  static void Describe(Schema<MeshCollider>& s);
};

}  // namespace rw
