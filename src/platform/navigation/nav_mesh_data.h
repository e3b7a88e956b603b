#pragma once

#include "platform/navigation.h"
#include "platform/navigation/detour_handles.h"

namespace rw {

namespace nav {

/// The voxel grid every tile of a mesh shares, kept so single tiles can be built again.
struct TileGrid {
  rcConfig config{};
  float origin[3] = {0, 0, 0};
  float top = 0;  // highest geometry point, metres
  int tilesX = 0;
  int tilesZ = 0;
};

}  // namespace nav

struct NavMesh::Data {
  nav::DetourNavMesh mesh;
  NavMeshSettings settings;
  /// No tiles (tilesX 0) for a mesh built from no geometry.
  nav::TileGrid grid;
  int tileCount = 0;
  int polygonCount = 0;
};

}  // namespace rw
