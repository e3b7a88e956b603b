/*
 * Gives the mesh handle its construction, moves and counters, in a place where Data is a complete
 * type, as the owning pointer needs to destroy it.
 */
#include "platform/navigation.h"
#include "platform/navigation/nav_mesh_data.h"

namespace rw {

NavMesh::NavMesh() : NavMesh(std::make_unique<Data>()) {}
NavMesh::NavMesh(std::unique_ptr<Data> data) : data_(std::move(data)) {}
NavMesh::~NavMesh() = default;
NavMesh::NavMesh(NavMesh&&) noexcept = default;
NavMesh& NavMesh::operator=(NavMesh&&) noexcept = default;

int NavMesh::tileCount() const {
  // A moved-from mesh has no data and reads as empty.
  return data_ ? data_->tileCount : 0;
}
int NavMesh::polygonCount() const {
  return data_ ? data_->polygonCount : 0;
}

const NavMeshSettings& NavMesh::settings() const {
  static const NavMeshSettings kDefaults;
  return data_ ? data_->settings : kDefaults;
}

}  // namespace rw
