/*
 * Answers submesh and bounds queries from the mesh's own lists.
 */
#include "platform/rendering/mesh.h"

#include <algorithm>

namespace rw {

Mesh::Submesh Mesh::submesh(std::size_t index) const {
  if (submeshes.empty()) return {0, static_cast<std::uint32_t>(indices.size())};
  // Throws std::out_of_range past the last submesh.
  return submeshes.at(index);
}

void Mesh::UpdateBounds() {
  if (vertices.empty()) {
    boundsMin = boundsMax = Vector3{0, 0, 0};
    return;
  }
  // Starting from a real vertex keeps the origin out of the bounds.
  boundsMin = boundsMax = vertices.front().position;
  for (const MeshVertex& vertex : vertices) {
    boundsMin = glm::min(boundsMin, vertex.position);
    boundsMax = glm::max(boundsMax, vertex.position);
  }
}

}  // namespace rw
