/*
 * Collects triangles and solid boxes into flat arrays. Triangles are index triples into one shared
 * vertex array, so each adder notes the vertex count before it appends and offsets its indices by
 * that number. A box is stored twice, as twelve surface triangles and as a solid, so its inside
 * can be told from open space.
 */
#include <array>

#include "platform/navigation.h"

namespace rw {

void NavGeometry::AddTriangle(Vector3 a, Vector3 b, Vector3 c) {
  const int first = static_cast<int>(vertices.size());
  vertices.insert(vertices.end(), {a, b, c});
  triangles.insert(triangles.end(), {first, first + 1, first + 2});
}

void NavGeometry::AddBox(Vector3 center, Quaternion rotation, Vector3 size) {
  const Vector3 half = size * 0.5f;
  const int first = static_cast<int>(vertices.size());
  // Corner i has +x when bit 0 is set, +y for bit 1, +z for bit 2.
  for (int i = 0; i < 8; ++i) {
    const Vector3 local{(i & 1) ? half.x : -half.x, (i & 2) ? half.y : -half.y,
                        (i & 4) ? half.z : -half.z};
    vertices.push_back(center + rotation * local);
  }
  static constexpr std::array<int, 36> kFaces = {
      0, 1, 3, 0, 3, 2,  // -z
      4, 6, 7, 4, 7, 5,  // +z
      0, 2, 6, 0, 6, 4,  // -x
      1, 5, 7, 1, 7, 3,  // +x
      0, 4, 5, 0, 5, 1,  // -y
      2, 3, 7, 2, 7, 6,  // +y
  };
  for (int corner : kFaces) triangles.push_back(first + corner);
  solids.push_back({center, rotation, size});
}

void NavGeometry::AddMesh(const std::vector<Vector3>& localVertices,
                          const std::vector<std::uint32_t>& indices, const Matrix4& localToWorld) {
  const int offset = static_cast<int>(vertices.size());
  for (const Vector3& local : localVertices) {
    vertices.push_back(Vector3(localToWorld * Vector4(local, 1.0f)));
  }
  // A triangle with an index past the local vertices is dropped whole, and one or two left-over
  // indices are ignored: seven indices give at most two triangles.
  for (std::size_t t = 0; t + 2 < indices.size(); t += 3) {
    if (indices[t] >= localVertices.size() || indices[t + 1] >= localVertices.size() ||
        indices[t + 2] >= localVertices.size()) {
      continue;
    }
    for (std::size_t k = 0; k < 3; ++k)
      triangles.push_back(offset + static_cast<int>(indices[t + k]));
  }
}

void NavGeometry::Append(const NavGeometry& other) {
  // Taken before the insert, so it counts the vertices already here: with 8 present, index 0 of
  // the other geometry becomes 8.
  const int offset = static_cast<int>(vertices.size());
  vertices.insert(vertices.end(), other.vertices.begin(), other.vertices.end());
  for (int index : other.triangles) triangles.push_back(index + offset);
  solids.insert(solids.end(), other.solids.begin(), other.solids.end());
}

}  // namespace rw
