#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math.h"
#include "platform/scene/component.h"

namespace rw {

template <class T>
class Schema;

struct MeshVertex {
  Vector3 position;
  Vector3 normal;
  Vector2 uv;
};

/// Triangles in the object's local space. A mesh may be split into submeshes, each drawn
/// with the renderer's material of the same index.
struct Mesh {
  struct Submesh {
    std::uint32_t firstIndex = 0;
    std::uint32_t indexCount = 0;
  };
  std::string name;
  std::vector<MeshVertex> vertices;
  std::vector<std::uint32_t> indices;  ///< three per triangle, counter-clockwise seen from outside
  std::vector<Submesh> submeshes;      ///< empty: one submesh of every index
  Vector3 boundsMin{0, 0, 0};
  Vector3 boundsMax{0, 0, 0};

  std::size_t submeshCount() const { return submeshes.empty() ? 1 : submeshes.size(); }
  Submesh submesh(std::size_t index) const;
  /// Recomputes the bounds from the vertices.
  void UpdateBounds();
};

using MeshRef = std::shared_ptr<const Mesh>;

/// Unit-sized primitives centred on the origin, shared and built once:
/// "Box" (1 m cube), "Sphere" (1 m across), "Capsule" (1 m across, 2 m tall, along y),
/// "Cylinder" (1 m across, 2 m tall), "Ellipsoid" (the sphere with a third of its
/// triangles, for body parts that are scaled unevenly and seen small), "TaperedCapsule" (2 m tall
/// along y, 1 m across at the top narrowing to 0.6 m at the bottom, for limbs), "RoundedBox" (1 m
/// cube with edges rounded by 0.2 m), "Wedge" (1 m cube cut from its top back edge down to its
/// bottom front edge, sloping towards +z), "Plane" (10 m square facing +y), "Quad" (1 m square
/// facing -z, towards a camera that looks along +z).
MeshRef BoxMesh();
MeshRef SphereMesh();
MeshRef CapsuleMesh();
MeshRef CylinderMesh();
MeshRef EllipsoidMesh();
MeshRef TaperedCapsuleMesh();
MeshRef RoundedBoxMesh();
MeshRef WedgeMesh();
MeshRef PlaneMesh();
MeshRef QuadMesh();
/// One of the primitives above by name, or null for a name that is not one.
MeshRef PrimitiveMesh(std::string_view name);

/// Holds the mesh a MeshRenderer on the same object draws.
class MeshFilter : public Component {
 public:
  MeshRef mesh;

  static void Describe(Schema<MeshFilter>& s);
};

}  // namespace rw
