#pragma once

// Restarting a map builds the same navigation mesh again. The last successful build is
// kept as the packed tiles Detour reads, so building it again only copies them.

#include <memory>
#include <vector>

#include "platform/navigation.h"
#include "platform/navigation/nav_mesh_data.h"

namespace rw::nav {

/// One packed tile as Detour reads it.
using TileBytes = std::vector<unsigned char>;

/// A copy of the last mesh built from `geometry` with `settings`, or null when the last
/// build was of something else (or there was none).
std::unique_ptr<NavMesh::Data> RestoreLastBuild(const NavGeometry& geometry,
                                                const NavMeshSettings& settings);

/// Remembers a successful build for the next RestoreLastBuild, replacing the one before.
void KeepLastBuild(const NavGeometry& geometry, const NavMeshSettings& settings,
                   const TileGrid& grid, const dtNavMeshParams& params,
                   std::vector<TileBytes> tiles, int polygonCount);

}  // namespace rw::nav
