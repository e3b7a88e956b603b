#pragma once

// Owning handles over the Recast and Detour objects, freed through the libraries' own
// allocators.

#include <memory>

#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>
#include <Recast.h>

namespace rw::nav {

template <class T, void (*Free)(T*)>
struct FreeWith {
  void operator()(T* object) const { Free(object); }
};

using Heightfield = std::unique_ptr<rcHeightfield, FreeWith<rcHeightfield, rcFreeHeightField>>;
using CompactHeightfield =
    std::unique_ptr<rcCompactHeightfield, FreeWith<rcCompactHeightfield, rcFreeCompactHeightfield>>;
using ContourSet = std::unique_ptr<rcContourSet, FreeWith<rcContourSet, rcFreeContourSet>>;
using PolyMesh = std::unique_ptr<rcPolyMesh, FreeWith<rcPolyMesh, rcFreePolyMesh>>;
using PolyMeshDetail =
    std::unique_ptr<rcPolyMeshDetail, FreeWith<rcPolyMeshDetail, rcFreePolyMeshDetail>>;

using DetourNavMesh = std::unique_ptr<dtNavMesh, FreeWith<dtNavMesh, dtFreeNavMesh>>;
using DetourQuery = std::unique_ptr<dtNavMeshQuery, FreeWith<dtNavMeshQuery, dtFreeNavMeshQuery>>;
using DetourCrowd = std::unique_ptr<dtCrowd, FreeWith<dtCrowd, dtFreeCrowd>>;

/// Tile data handed to a dtNavMesh without DT_TILE_FREE_DATA, until the mesh takes it.
struct FreeTileData {
  void operator()(unsigned char* data) const { dtFree(data); }
};
using TileData = std::unique_ptr<unsigned char, FreeTileData>;

}  // namespace rw::nav
