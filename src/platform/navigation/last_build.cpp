/*
 * Remembers the inputs and finished tiles of one navigation mesh build, so that a request with
 * equal inputs gets a new Detour mesh filled with copies of those tiles. KeepLastBuild replaces
 * the single entry and RestoreLastBuild reads it, both under one mutex. A null result means either
 * a miss or a failed restore.
 */
#include "platform/navigation/last_build.h"

#include <cstring>
#include <mutex>
#include <optional>

namespace rw::nav {
namespace {

bool Same(const NavGeometry& a, const NavGeometry& b) {
  // Order matters: the same triangles listed differently count as another level.
  return a.vertices == b.vertices && a.triangles == b.triangles && a.solids == b.solids;
}

struct LastBuild {
  NavGeometry geometry;
  NavMeshSettings settings;
  TileGrid grid;
  dtNavMeshParams params{};
  std::vector<TileBytes> tiles;
  int polygonCount = 0;
};

std::mutex lastBuildMutex;
std::optional<LastBuild> lastBuild;

}  // namespace

std::unique_ptr<NavMesh::Data> RestoreLastBuild(const NavGeometry& geometry,
                                                const NavMeshSettings& settings) {
  std::lock_guard lock(lastBuildMutex);
  if (!lastBuild || !(lastBuild->settings == settings) || !Same(lastBuild->geometry, geometry)) {
    return nullptr;
  }
  auto data = std::make_unique<NavMesh::Data>();
  data->settings = settings;
  data->grid = lastBuild->grid;
  data->mesh.reset(dtAllocNavMesh());
  if (!data->mesh || dtStatusFailed(data->mesh->init(&lastBuild->params))) return nullptr;
  for (const TileBytes& bytes : lastBuild->tiles) {
    // The mesh will free this buffer through Detour's allocator, so it must come from dtAlloc and
    // cannot be the kept bytes, which serve later restores.
    TileData copy(static_cast<unsigned char*>(dtAlloc(int(bytes.size()), DT_ALLOC_PERM)));
    if (!copy) return nullptr;
    std::memcpy(copy.get(), bytes.data(), bytes.size());
    // Until addTile succeeds, copy still owns the buffer and frees it on the early return.
    if (dtStatusFailed(
            data->mesh->addTile(copy.get(), int(bytes.size()), DT_TILE_FREE_DATA, 0, nullptr))) {
      return nullptr;
    }
    copy.release();  // the mesh frees it now
  }
  data->tileCount = int(lastBuild->tiles.size());
  data->polygonCount = lastBuild->polygonCount;
  return data;
}

void KeepLastBuild(const NavGeometry& geometry, const NavMeshSettings& settings,
                   const TileGrid& grid, const dtNavMeshParams& params,
                   std::vector<TileBytes> tiles, int polygonCount) {
  std::lock_guard lock(lastBuildMutex);
  lastBuild = LastBuild{geometry, settings, grid, params, std::move(tiles), polygonCount};
}

}  // namespace rw::nav
