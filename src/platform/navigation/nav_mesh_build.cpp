/*
 * Turns navigation geometry into a Detour mesh, one square tile at a time. A full build validates
 * its input, tries the kept last build, checks that the grid fits Recast's integers, lays out the
 * shared grid, sorts triangles into tiles and runs each tile through Recast before adding it. An
 * area rebuild repeats the last steps for the tiles near a box, on the grid stored with the mesh.
 * Errors travel as strings, an empty one meaning success. Later steps index vertices and convert
 * to int unchecked, so the validation has to come first.
 */
#include <DetourNavMeshBuilder.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "platform/navigation.h"
#include "platform/navigation/detour_handles.h"
#include "platform/navigation/last_build.h"
#include "platform/navigation/nav_mesh_data.h"

namespace rw {
namespace {

static_assert(sizeof(Vector3) == 3 * sizeof(float), "vertices are handed to Recast as floats");

constexpr int kMaxVerticesPerPolygon = 6;
// At most 16384 tiles, which still leaves 22 - 14 = 8 bits, or 256 polygons, for each tile.
constexpr int kMaxTileBits = 14;
// A 32-bit polygon reference splits into tile, polygon and at least 10 salt bits.
constexpr int kTileAndPolygonBits = 22;
constexpr float kMaxEdgeLength = 12.0f;          // metres
constexpr float kMaxSimplificationError = 1.3f;  // voxels
constexpr int kMergeRegionCells = 20 * 20;
constexpr float kDetailSampleVoxels = 6.0f;
constexpr float kVoxelHeightPerWidth = 0.25f;
constexpr float kMaxHeadroomVoxels = 250.0f;
// The area number is the bit position of its flag.
constexpr unsigned short kWalkableFlag = 1 << kWalkableNavArea;
// Twice this is 254, which still fits a byte.
constexpr double kMaxErosionVoxels = 127;
// The most tiles of the largest size: far inside the int range Recast counts voxels in.
constexpr double kMaxGridVoxels = 4096.0 * (1 << kMaxTileBits);

bool IsFinite(Vector3 v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// The smallest number of bits whose power of two is at least `value`: 5 gives 3, 8 gives 3 and 1
// gives 0.
int NextPowerOfTwoBits(long long value) {
  int bits = 0;
  while ((1LL << bits) < value) ++bits;
  return bits;
}

// Returns the first problem found, or an empty string. Once this passes, each index names an
// existing vertex, which is what lets the later steps read vertices without bounds checks.
std::string ValidateGeometry(const NavGeometry& geometry) {
  if (geometry.triangles.size() % 3 != 0) {
    return "navigation geometry has " + std::to_string(geometry.triangles.size()) +
           " triangle indices, not a multiple of 3";
  }
  const auto count = static_cast<long long>(geometry.vertices.size());
  for (std::size_t i = 0; i < geometry.triangles.size(); ++i) {
    const int index = geometry.triangles[i];
    if (index < 0 || index >= count) {
      return "navigation geometry triangle " + std::to_string(i / 3) + " uses vertex " +
             std::to_string(index) + " of " + std::to_string(count);
    }
  }
  for (std::size_t i = 0; i < geometry.vertices.size(); ++i) {
    if (!IsFinite(geometry.vertices[i])) {
      return "navigation geometry vertex " + std::to_string(i) + " is not a finite point";
    }
  }
  for (std::size_t i = 0; i < geometry.solids.size(); ++i) {
    const NavBox& box = geometry.solids[i];
    // The rotation need not be of unit length, because FillSolids normalises it, but a length of
    // zero or infinity could not be normalised.
    const glm::vec4 rotation(box.rotation.x, box.rotation.y, box.rotation.z, box.rotation.w);
    if (!IsFinite(box.center) || !IsFinite(box.size) || !std::isfinite(glm::length(rotation)) ||
        glm::length(rotation) == 0 || box.size.x < 0 || box.size.y < 0 || box.size.z < 0) {
      return "navigation geometry box " + std::to_string(i) +
             " needs a finite centre and rotation and sizes >= 0";
    }
  }
  return {};
}

// A voxel size of 0 means a third of the agent's radius: a radius of 0.6 m gives voxels 0.2 m
// wide.
float VoxelWidth(const NavMeshSettings& settings) {
  return settings.voxelSize > 0 ? settings.voxelSize : settings.agentRadius / 3.0f;
}

// Agents stand up to one voxel height above the true surface. Recast counts headroom in a
// byte, so the agent's height must stay within that many voxels.
float VoxelHeight(const NavMeshSettings& settings, float voxelWidth) {
  // Voxels 0.2 m wide are normally 0.05 m high. An agent 25 m tall would need 500 of those, so the
  // second term takes over: 25 / 250 = 0.1 m, and the agent is 250 voxels tall.
  return std::max(voxelWidth * kVoxelHeightPerWidth, settings.agentHeight / kMaxHeadroomVoxels);
}

std::string TooManyVoxels(const char* name, double voxels, double limit, const char* remedy) {
  return std::string("navigation mesh setting '") + name + "' needs " +
         FloatText(static_cast<float>(voxels)) + " voxels, more than " +
         FloatText(static_cast<float>(limit)) + "; " + remedy;
}

/// Refuses settings whose build grid would not fit Recast's integers: a voxel size too
/// small for the map, or a radius, step or patch too many voxels across. Counted in double
/// before anything is converted to int.
std::string CheckGridFits(const NavGeometry& geometry, const NavMeshSettings& settings) {
  const double cs = VoxelWidth(settings);
  const double ch = VoxelHeight(settings, static_cast<float>(cs));
  constexpr double kMaxInt = std::numeric_limits<int>::max();
  double low[2] = {INFINITY, INFINITY}, high[2] = {-INFINITY, -INFINITY};
  for (const Vector3& v : geometry.vertices) {
    low[0] = std::min(low[0], double(v.x));
    high[0] = std::max(high[0], double(v.x));
    low[1] = std::min(low[1], double(v.z));
    high[1] = std::max(high[1], double(v.z));
  }
  // The longest side of the map in voxels, with the half voxel Recast adds when it rounds the grid
  // size. The maximum edge length is included because MakeGrid converts it to int as well.
  const double side =
      std::max({(high[0] - low[0]) / cs, (high[1] - low[1]) / cs, kMaxEdgeLength / cs}) + 0.5;
  if (side > kMaxGridVoxels) {
    return TooManyVoxels("voxelSize", side, kMaxGridVoxels,
                         "the map is too wide for voxels this small: raise it");
  }
  // Erosion compares twice the radius in voxels with a byte-sized distance.
  const double radius = std::ceil(settings.agentRadius / cs);
  if (radius > kMaxErosionVoxels) {
    return TooManyVoxels("agentRadius", radius, kMaxErosionVoxels, "raise 'voxelSize'");
  }
  const double climb = std::floor(settings.stepHeight / ch);
  if (climb > RC_SPAN_MAX_HEIGHT) {
    return TooManyVoxels("stepHeight", climb, RC_SPAN_MAX_HEIGHT, "lower it");
  }
  // MakeGrid stores this cell count in an int, so it must be within range before the conversion.
  const double regionCells = settings.minRegionArea / (cs * cs);
  if (regionCells > kMaxInt) {
    return TooManyVoxels("minRegionArea", regionCells, kMaxInt, "lower it or raise 'voxelSize'");
  }
  return {};
}

using Grid = nav::TileGrid;

// Needs at least one vertex and settings that passed CheckGridFits, since the conversions to int
// here are unchecked. The bounds in the config stay unset; BuildTile fills them in on its own copy
// for each tile.
Grid MakeGrid(const NavGeometry& geometry, const NavMeshSettings& settings) {
  Grid grid;
  rcConfig& c = grid.config;
  c.cs = VoxelWidth(settings);
  c.ch = VoxelHeight(settings, c.cs);
  c.walkableSlopeAngle = settings.maxSlope;
  // Height and radius round up and the climb rounds down, so rounding never lets an agent through
  // a tighter place or up a higher step than its settings say. With voxels 0.2 m wide and 0.05 m
  // high, a radius of 0.5 m becomes 3 voxels and a step of 0.42 m becomes 8.
  c.walkableHeight = static_cast<int>(std::ceil(settings.agentHeight / c.ch));
  c.walkableClimb = static_cast<int>(std::floor(settings.stepHeight / c.ch));
  c.walkableRadius = static_cast<int>(std::ceil(settings.agentRadius / c.cs));
  c.maxEdgeLen = static_cast<int>(kMaxEdgeLength / c.cs);
  c.maxSimplificationError = kMaxSimplificationError;
  c.minRegionArea = static_cast<int>(settings.minRegionArea / (c.cs * c.cs));
  c.mergeRegionArea = kMergeRegionCells;
  c.maxVertsPerPoly = kMaxVerticesPerPolygon;
  c.detailSampleDist = c.cs * kDetailSampleVoxels;
  c.detailSampleMaxError = c.ch;
  // Each tile is built with this much of its surroundings, so that erosion near its edge sees
  // walls standing in the next tile. The 3 extra voxels are padding beyond the radius.
  c.borderSize = c.walkableRadius + 3;

  float bmax[3];
  rcCalcBounds(&geometry.vertices[0].x, static_cast<int>(geometry.vertices.size()), grid.origin,
               bmax);
  grid.top = bmax[1];
  int width = 0, depth = 0;
  rcCalcGridSize(grid.origin, bmax, c.cs, &width, &depth);
  // A tile size of 0 makes one tile that covers the whole map.
  c.tileSize = settings.tileSize > 0 ? settings.tileSize : std::max({width, depth, 1});
  // Rounded up so that a partly filled last tile counts: 100 voxels in tiles of 32 give (100 + 31)
  // / 32 = 4 tiles.
  grid.tilesX = std::max(1, (width + c.tileSize - 1) / c.tileSize);
  grid.tilesZ = std::max(1, (depth + c.tileSize - 1) / c.tileSize);
  // The border lies on both sides: a tile of 32 voxels with a border of 6 is built on a grid of 44
  // by 44.
  c.width = c.height = c.tileSize + 2 * c.borderSize;
  return grid;
}

/// Recast area per triangle: walkable when gentle enough, facing up or down.
std::vector<unsigned char> WalkableAreas(const NavGeometry& geometry, float maxSlopeDegrees) {
  // The upward part of a unit normal is the cosine of the slope, so a limit of 45 degrees asks for
  // more than about 0.707.
  const float minUp = std::cos(glm::radians(maxSlopeDegrees));
  std::vector<unsigned char> areas(geometry.triangleCount(), RC_NULL_AREA);
  for (std::size_t t = 0; t < areas.size(); ++t) {
    const Vector3& a = geometry.vertices[geometry.triangles[3 * t]];
    const Vector3& b = geometry.vertices[geometry.triangles[3 * t + 1]];
    const Vector3& c = geometry.vertices[geometry.triangles[3 * t + 2]];
    const Vector3 normal = glm::cross(b - a, c - a);
    const float length = glm::length(normal);
    // The absolute value makes the winding of a triangle irrelevant. Triangles without area have a
    // zero normal and stay unwalkable, which also avoids dividing by zero.
    if (length > 0 && std::abs(normal.y) / length > minUp) areas[t] = RC_WALKABLE_AREA;
  }
  return areas;
}

/// The tiles, in both directions, whose area with its border the world span from `low`
/// to `high` touches.
struct TileSpan {
  int x0, x1, z0, z1;
};

// Results are clamped to the grid, so a span outside the map yields its nearest edge tiles rather
// than nothing. With tiles 6.4 m wide and a border of 1.2 m, a span from 5.5 to 5.6 m past the
// origin widens to 4.3 to 6.8 m and touches tiles 0 and 1.
TileSpan TilesTouching(const Grid& grid, float lowX, float highX, float lowZ, float highZ) {
  const rcConfig& c = grid.config;
  const float tileWidth = c.tileSize * c.cs;
  const float border = c.borderSize * c.cs;
  auto tileOf = [&](float coordinate, float origin, int count) {
    return std::clamp(static_cast<int>(std::floor((coordinate - origin) / tileWidth)), 0,
                      count - 1);
  };
  return {tileOf(lowX - border, grid.origin[0], grid.tilesX),
          tileOf(highX + border, grid.origin[0], grid.tilesX),
          tileOf(lowZ - border, grid.origin[2], grid.tilesZ),
          tileOf(highZ + border, grid.origin[2], grid.tilesZ)};
}

// Goes by the triangle's bounding rectangle, so a long diagonal one may be listed for tiles it
// misses. That costs a little time but adds nothing to them, because rasterising clips each
// triangle to the voxel grid.
TileSpan TilesOfTriangle(const NavGeometry& geometry, const Grid& grid, std::size_t t) {
  float minX = INFINITY, maxX = -INFINITY, minZ = INFINITY, maxZ = -INFINITY;
  for (int k = 0; k < 3; ++k) {
    const Vector3& v = geometry.vertices[geometry.triangles[3 * t + k]];
    minX = std::min(minX, v.x);
    maxX = std::max(maxX, v.x);
    minZ = std::min(minZ, v.z);
    maxZ = std::max(maxZ, v.z);
  }
  return TilesTouching(grid, minX, maxX, minZ, maxZ);
}

/// Triangle numbers overlapping each tile's area with its border, row by row.
std::vector<std::vector<int>> TrianglesPerTile(const NavGeometry& geometry, const Grid& grid) {
  std::vector<std::vector<int>> tiles(static_cast<std::size_t>(grid.tilesX) * grid.tilesZ);
  for (std::size_t t = 0; t < geometry.triangleCount(); ++t) {
    const TileSpan span = TilesOfTriangle(geometry, grid, t);
    for (int z = span.z0; z <= span.z1; ++z) {
      for (int x = span.x0; x <= span.x1; ++x) {
        tiles[z * grid.tilesX + x].push_back(static_cast<int>(t));
      }
    }
  }
  return tiles;
}

/// Fills the voxel columns inside solid boxes, so the ground they stand on and the
/// space they enclose are not walkable; only their tops are.
void FillSolids(rcContext& context, rcHeightfield& field, int walkableClimb,
                const std::vector<NavBox>& solids) {
  const float cellSize = field.cs;
  const float perCellHeight = 1.0f / field.ch;
  for (const NavBox& box : solids) {
    // The inverse rotation takes world directions into box space, where the faces line up with the
    // axes.
    const Quaternion toLocal = glm::inverse(glm::normalize(box.rotation));
    const Vector3 half = box.size * 0.5f;
    // Extent of the box's footprint, from its corners.
    float minX = INFINITY, maxX = -INFINITY, minZ = INFINITY, maxZ = -INFINITY;
    for (int i = 0; i < 8; ++i) {
      const Vector3 corner =
          box.center + glm::normalize(box.rotation) * Vector3{(i & 1) ? half.x : -half.x,
                                                              (i & 2) ? half.y : -half.y,
                                                              (i & 4) ? half.z : -half.z};
      minX = std::min(minX, corner.x);
      maxX = std::max(maxX, corner.x);
      minZ = std::min(minZ, corner.z);
      maxZ = std::max(maxZ, corner.z);
    }
    // The footprint is cut to this tile's grid. For a box wholly outside it the first cell comes
    // after the last, and the loops below do nothing.
    const int x0 = std::max(0, static_cast<int>(std::floor((minX - field.bmin[0]) / cellSize)));
    const int x1 =
        std::min(field.width - 1, static_cast<int>(std::floor((maxX - field.bmin[0]) / cellSize)));
    const int z0 = std::max(0, static_cast<int>(std::floor((minZ - field.bmin[2]) / cellSize)));
    const int z1 =
        std::min(field.height - 1, static_cast<int>(std::floor((maxZ - field.bmin[2]) / cellSize)));
    // A vertical line through a cell centre runs along this direction in box space.
    const Vector3 up = toLocal * kUp;
    for (int z = z0; z <= z1; ++z) {
      for (int x = x0; x <= x1; ++x) {
        // The column starts at world height 0 and `up` has unit length, so a distance along the
        // line is also a world height. That is why `bottom` and `top` can be compared with the
        // field's floor directly.
        const Vector3 column{field.bmin[0] + (x + 0.5f) * cellSize, 0,
                             field.bmin[2] + (z + 0.5f) * cellSize};
        const Vector3 origin = toLocal * (column - box.center);
        // The line is clipped against the three pairs of opposite faces in turn: the highest entry
        // and the lowest exit bound the part inside the box.
        float bottom = -INFINITY, top = INFINITY;
        bool inside = true;
        for (int axis = 0; axis < 3 && inside; ++axis) {
          // The line runs parallel to this pair of faces, so it lies between them at all heights
          // or at none, and dividing by `up` would blow up.
          if (std::abs(up[axis]) < 1e-6f) {
            inside = std::abs(origin[axis]) <= half[axis];
            continue;
          }
          float enter = (-half[axis] - origin[axis]) / up[axis];
          float leave = (half[axis] - origin[axis]) / up[axis];
          // When the line runs against the axis it meets the far face first.
          if (enter > leave) std::swap(enter, leave);
          bottom = std::max(bottom, enter);
          top = std::min(top, leave);
        }
        if (!inside || bottom >= top) continue;
        // Rounded outwards so that partly filled voxels count as solid. With the field's floor at
        // 0 and voxels 0.05 m high, a box from 0.12 to 0.98 m fills 2 up to 20.
        const int low =
            std::clamp(static_cast<int>(std::floor((bottom - field.bmin[1]) * perCellHeight)), 0,
                       RC_SPAN_MAX_HEIGHT);
        const int high =
            std::clamp(static_cast<int>(std::ceil((top - field.bmin[1]) * perCellHeight)), 0,
                       RC_SPAN_MAX_HEIGHT);
        if (high <= low) continue;
        // When spans merge with tops within the climb of each other, Recast keeps the higher area
        // number. The walkable top face rasterised earlier therefore survives this unwalkable
        // filling.
        rcAddSpan(&context, field, x, z, static_cast<unsigned short>(low),
                  static_cast<unsigned short>(high), RC_NULL_AREA, walkableClimb);
      }
    }
  }
}

// What building one tile yields. Neither data nor an error means that nothing there is walkable,
// which is a normal outcome. The packed data belongs to this result until the caller hands it to a
// mesh.
struct TileResult {
  nav::TileData data;
  int size = 0;
  int polygons = 0;
  std::string error;
};

/// Runs the Recast pipeline over one tile and packs the result for Detour. A tile with
/// nothing walkable comes back without data.
TileResult BuildTile(rcContext& context, const NavGeometry& geometry, const Grid& grid,
                     const NavMeshSettings& settings, const std::vector<int>& triangleIds,
                     const std::vector<unsigned char>& walkable, int tileX, int tileZ) {
  TileResult result;
  if (triangleIds.empty()) return result;  // solids come with their faces
  rcConfig c = grid.config;
  const float tileWidth = c.tileSize * c.cs;
  const float border = c.borderSize * c.cs;
  // Widened by the border in x and z, while the height range is that of the whole map, so voxel
  // heights mean the same in neighbouring tiles.
  c.bmin[0] = grid.origin[0] + tileX * tileWidth - border;
  c.bmin[1] = grid.origin[1];
  c.bmin[2] = grid.origin[2] + tileZ * tileWidth - border;
  c.bmax[0] = grid.origin[0] + (tileX + 1) * tileWidth + border;
  c.bmax[1] = grid.top;
  c.bmax[2] = grid.origin[2] + (tileZ + 1) * tileWidth + border;

  std::vector<int> indices;
  std::vector<unsigned char> areas;
  indices.reserve(triangleIds.size() * 3);
  areas.reserve(triangleIds.size());
  for (int t : triangleIds) {
    // The indices still refer to the full vertex array, so no vertices are copied. `areas` stays
    // parallel to them, with one entry per three indices.
    indices.insert(indices.end(), geometry.triangles.begin() + 3 * t,
                   geometry.triangles.begin() + 3 * t + 3);
    areas.push_back(walkable[t]);
  }

  auto failed = [&](const char* step) {
    result.error =
        std::string("navigation mesh tile ") + std::to_string(tileX) + "," + std::to_string(tileZ) +
        ": " + step +
        " failed: out of memory, or more detail than one tile holds (try a smaller 'tileSize')";
    return std::move(result);
  };

  // The handles free the Recast objects on each early return below.
  nav::Heightfield solid(rcAllocHeightfield());
  if (!solid ||
      !rcCreateHeightfield(&context, *solid, c.width, c.height, c.bmin, c.bmax, c.cs, c.ch)) {
    return failed("voxel grid");
  }
  if (!rcRasterizeTriangles(
          &context, &geometry.vertices[0].x, static_cast<int>(geometry.vertices.size()),
          indices.data(), areas.data(), static_cast<int>(areas.size()), *solid, c.walkableClimb)) {
    return failed("rasterising");
  }
  // Comes after the faces, whose walkable tops it must merge with, and before the filters and the
  // compact field, which would otherwise take the hollow inside of a box for open space.
  FillSolids(context, *solid, c.walkableClimb, geometry.solids);
  // Low obstacles are made walkable first; the next two filters then take away ledges and places
  // without enough headroom, including any this one has just added.
  rcFilterLowHangingWalkableObstacles(&context, c.walkableClimb, *solid);
  rcFilterLedgeSpans(&context, c.walkableHeight, c.walkableClimb, *solid);
  rcFilterWalkableLowHeightSpans(&context, c.walkableHeight, *solid);

  nav::CompactHeightfield compact(rcAllocCompactHeightfield());
  if (!compact ||
      !rcBuildCompactHeightfield(&context, c.walkableHeight, c.walkableClimb, *solid, *compact)) {
    return failed("compacting");
  }
  // The compact field replaces the voxel grid, which is freed early to keep peak memory down.
  solid.reset();
  // Pulls the walkable area back from walls and drops by the agent's radius, so that paths can
  // treat the agent as a point.
  if (!rcErodeWalkableArea(&context, c.walkableRadius, *compact)) return failed("eroding");
  // Region building reads this distance field, so it has to exist first.
  if (!rcBuildDistanceField(&context, *compact)) return failed("distance field");
  if (!rcBuildRegions(&context, *compact, c.borderSize, c.minRegionArea, c.mergeRegionArea)) {
    return failed("regions");
  }

  nav::ContourSet contours(rcAllocContourSet());
  if (!contours ||
      !rcBuildContours(&context, *compact, c.maxSimplificationError, c.maxEdgeLen, *contours)) {
    return failed("contours");
  }
  // Nothing walkable was left, which is not an error.
  if (contours->nconts == 0) return result;

  nav::PolyMesh polygons(rcAllocPolyMesh());
  if (!polygons || !rcBuildPolyMesh(&context, *contours, c.maxVertsPerPoly, *polygons)) {
    return failed("polygons");
  }
  if (polygons->npolys == 0) return result;
  nav::PolyMeshDetail detail(rcAllocPolyMeshDetail());
  if (!detail || !rcBuildPolyMeshDetail(&context, *polygons, *compact, c.detailSampleDist,
                                        c.detailSampleMaxError, *detail)) {
    return failed("surface detail");
  }
  // Surface detail samples heights from the compact field, so this is the earliest point at which
  // it can go.
  compact.reset();
  contours.reset();
  // Vertex indices are 16 bits wide and 0xffff marks an unused corner. Packing would refuse such a
  // tile too, but only with the general message.
  if (polygons->nverts >= 0xffff) {
    result.error = "navigation mesh tile " + std::to_string(tileX) + "," + std::to_string(tileZ) +
                   " has too many vertices; use a smaller tile size";
    return result;
  }

  // Recast's area numbers are replaced by the engine's own. A polygon that is not walkable gets no
  // flags, so a query filter that asks for a flag passes over it.
  for (int i = 0; i < polygons->npolys; ++i) {
    const bool isWalkable = polygons->areas[i] == RC_WALKABLE_AREA;
    polygons->areas[i] = kWalkableNavArea;
    polygons->flags[i] = isWalkable ? kWalkableFlag : 0;
  }

  dtNavMeshCreateParams params{};
  params.verts = polygons->verts;
  params.vertCount = polygons->nverts;
  params.polys = polygons->polys;
  params.polyAreas = polygons->areas;
  params.polyFlags = polygons->flags;
  params.polyCount = polygons->npolys;
  params.nvp = polygons->nvp;
  params.detailMeshes = detail->meshes;
  params.detailVerts = detail->verts;
  params.detailVertsCount = detail->nverts;
  params.detailTris = detail->tris;
  params.detailTriCount = detail->ntris;
  // These three are in metres, unlike the voxel counts in the config.
  params.walkableHeight = settings.agentHeight;
  params.walkableRadius = settings.agentRadius;
  params.walkableClimb = settings.stepHeight;
  params.tileX = tileX;
  // Detour calls the second grid direction y; here it is world z.
  params.tileY = tileZ;
  params.tileLayer = 0;
  rcVcopy(params.bmin, polygons->bmin);
  rcVcopy(params.bmax, polygons->bmax);
  params.cs = c.cs;
  params.ch = c.ch;
  params.buildBvTree = true;

  unsigned char* data = nullptr;
  // Detour allocates the buffer and writes its size into the result, which takes ownership on the
  // next line.
  if (!dtCreateNavMeshData(&params, &data, &result.size)) return failed("packing");
  result.data.reset(data);
  result.polygons = polygons->npolys;
  return result;
}

}  // namespace

// A mesh is set only when the build succeeds, and each failure returns with `error` filled and no
// mesh.
NavMeshBuild NavMeshBuild::From(const NavGeometry& geometry, const NavMeshSettings& settings) {
  NavMeshBuild build;
  build.error = ValidateNavMeshSettings(settings);
  if (build.error.empty()) build.error = ValidateGeometry(geometry);
  if (!build.error.empty()) return build;

  auto data = std::make_unique<NavMesh::Data>();
  data->settings = settings;
  data->mesh.reset(dtAllocNavMesh());
  if (!data->mesh) {
    build.error = "navigation mesh: out of memory";
    return build;
  }

  dtNavMeshParams meshParams{};
  // No triangles still make a valid mesh, with the smallest grid and no tiles. Its stored grid
  // keeps `tilesX` at 0, by which RebuildArea knows there is nothing to rebuild.
  if (geometry.triangles.empty()) {
    meshParams.tileWidth = meshParams.tileHeight = 1;
    meshParams.maxTiles = meshParams.maxPolys = 1;
    data->mesh->init(&meshParams);
    build.mesh.emplace(NavMesh(std::move(data)));
    return build;
  }

  // Looked up only after validation, so unusable input gets its error message; a hit skips all the
  // voxel work.
  if (auto kept = nav::RestoreLastBuild(geometry, settings)) {
    build.mesh.emplace(NavMesh(std::move(kept)));
    return build;
  }

  build.error = CheckGridFits(geometry, settings);
  if (!build.error.empty()) return build;
  const Grid grid = MakeGrid(geometry, settings);
  const long long tileCount = static_cast<long long>(grid.tilesX) * grid.tilesZ;
  // Tile and polygon numbers share 22 bits of a reference. 12 tiles need 4 bits, so the mesh has
  // room for 16 tiles and 2^18 = 262144 polygons in each.
  const int tileBits = NextPowerOfTwoBits(tileCount);
  if (tileBits > kMaxTileBits) {
    build.error = "navigation mesh would need " + std::to_string(tileCount) + " tiles, more than " +
                  std::to_string(1 << kMaxTileBits) + "; raise 'tileSize' or 'voxelSize'";
    return build;
  }
  const rcConfig& c = grid.config;
  // Explicit tile sizes end at 4096, so this concerns a tile size of 0 on a wide map.
  if (c.tileSize > 0xffff / 2) {
    build.error = "navigation mesh grid is too large for one tile; set a 'tileSize'";
    return build;
  }
  // Recast stores span heights in 13 bits, so at most 8191 voxels: with voxels 0.05 m high that is
  // about 409 m.
  if ((grid.top - grid.origin[1]) / c.ch > RC_SPAN_MAX_HEIGHT) {
    build.error = "navigation geometry spans " + FloatText(grid.top - grid.origin[1]) +
                  " m in height, more than " + FloatText(RC_SPAN_MAX_HEIGHT * c.ch) +
                  " m the voxel size allows; raise 'voxelSize'";
    return build;
  }
  rcVcopy(meshParams.orig, grid.origin);
  meshParams.tileWidth = meshParams.tileHeight = c.tileSize * c.cs;
  meshParams.maxTiles = 1 << tileBits;
  meshParams.maxPolys = 1 << (kTileAndPolygonBits - tileBits);
  if (dtStatusFailed(data->mesh->init(&meshParams))) {
    build.error = "navigation mesh: could not set up the tile grid";
    return build;
  }

  // Slopes do not depend on the tile, so they are worked out once and shared by all tiles.
  const std::vector<unsigned char> walkable = WalkableAreas(geometry, settings.maxSlope);
  const std::vector<std::vector<int>> perTile = TrianglesPerTile(geometry, grid);
  // False turns off Recast's logging and timers.
  rcContext context(false);
  std::vector<nav::TileBytes> packedTiles;
  for (int z = 0; z < grid.tilesZ; ++z) {
    for (int x = 0; x < grid.tilesX; ++x) {
      TileResult tile = BuildTile(context, geometry, grid, settings, perTile[z * grid.tilesX + x],
                                  walkable, x, z);
      if (!tile.error.empty()) {
        build.error = std::move(tile.error);
        return build;
      }
      if (!tile.data) continue;
      if (tile.polygons > meshParams.maxPolys) {
        build.error = "navigation mesh tile " + std::to_string(x) + "," + std::to_string(z) +
                      " has too many polygons; use a smaller tile size";
        return build;
      }
      // Copied before the tile is added, because Detour writes links to neighbouring tiles into
      // the data it is given. The kept copy has to be as packed.
      packedTiles.emplace_back(tile.data.get(), tile.data.get() + tile.size);
      // The flag makes the mesh free the data, but only once adding succeeds. On failure `tile`
      // still owns it, hence the release after the check.
      if (dtStatusFailed(
              data->mesh->addTile(tile.data.get(), tile.size, DT_TILE_FREE_DATA, 0, nullptr))) {
        build.error =
            "navigation mesh: could not add tile " + std::to_string(x) + "," + std::to_string(z);
        return build;
      }
      tile.data.release();  // the mesh frees it now
      ++data->tileCount;
      data->polygonCount += tile.polygons;
    }
  }
  // RebuildArea needs the same grid so that its tiles line up with the old ones.
  data->grid = grid;
  // Reached only when all tiles are in, so a failed build leaves the one kept before in place.
  nav::KeepLastBuild(geometry, settings, grid, meshParams, std::move(packedTiles),
                     data->polygonCount);
  build.mesh.emplace(NavMesh(std::move(data)));
  return build;
}

// Builds again the tiles that the box from `low` to `high` touches with their borders. `geometry`
// has to be the whole current geometry rather than just the change, because each of those tiles is
// built from it afresh. Returns an empty string on success, and also when the mesh has no grid.
std::string NavMeshBuild::RebuildArea(NavMesh& mesh, const NavGeometry& geometry, Vector3 low,
                                      Vector3 high) {
  NavMesh::Data* data = mesh.data_.get();
  if (!data || !data->mesh || data->grid.tilesX == 0) return {};
  std::string error = ValidateGeometry(geometry);
  if (!error.empty()) return error;
  const Grid& grid = data->grid;
  // The corners may come in any order; height plays no part in choosing tiles.
  const TileSpan span = TilesTouching(grid, std::min(low.x, high.x), std::max(low.x, high.x),
                                      std::min(low.z, high.z), std::max(low.z, high.z));
  // The lists cover just the rebuilt tiles and are numbered from the first of them. For x from 3
  // to 5 there are 3 columns, so tile 4 in the second row is list 1 * 3 + 1 = 4.
  const int columns = span.x1 - span.x0 + 1;
  std::vector<std::vector<int>> perTile(static_cast<std::size_t>(columns) *
                                        (span.z1 - span.z0 + 1));
  for (std::size_t t = 0; t < geometry.triangleCount(); ++t) {
    const TileSpan touched = TilesOfTriangle(geometry, grid, t);
    // Overlap of the triangle's tiles with the rebuilt ones; when there is none the loops do not
    // run.
    for (int z = std::max(touched.z0, span.z0); z <= std::min(touched.z1, span.z1); ++z) {
      for (int x = std::max(touched.x0, span.x0); x <= std::min(touched.x1, span.x1); ++x) {
        perTile[(z - span.z0) * columns + (x - span.x0)].push_back(static_cast<int>(t));
      }
    }
  }
  const std::vector<unsigned char> walkable = WalkableAreas(geometry, data->settings.maxSlope);
  // Derived from the tile count as in the full build, so it equals the limit the mesh was set up
  // with.
  const int maxPolys = 1 << (kTileAndPolygonBits -
                             NextPowerOfTwoBits(static_cast<long long>(grid.tilesX) * grid.tilesZ));
  rcContext context(false);
  for (int z = span.z0; z <= span.z1; ++z) {
    for (int x = span.x0; x <= span.x1; ++x) {
      TileResult tile = BuildTile(context, geometry, grid, data->settings,
                                  perTile[(z - span.z0) * columns + (x - span.x0)], walkable, x, z);
      // Returning before the removal below leaves the old tile in place when its replacement
      // cannot be built. Tiles handled earlier in the loop stay replaced.
      if (!tile.error.empty()) return tile.error;
      if (tile.polygons > maxPolys) {
        return "navigation mesh tile " + std::to_string(x) + "," + std::to_string(z) +
               " has too many polygons; use a smaller tile size";
      }
      // Detour refuses a second tile at the same place, so the old one goes first. Its polygon
      // count is read before the removal, which frees the data the header lies in.
      if (const dtMeshTile* old = data->mesh->getTileAt(x, z, 0); old && old->header) {
        data->polygonCount -= old->header->polyCount;
        --data->tileCount;
        data->mesh->removeTile(data->mesh->getTileRef(old), nullptr, nullptr);
      }
      // What was walkable here no longer is, so the place stays empty.
      if (!tile.data) continue;
      if (dtStatusFailed(
              data->mesh->addTile(tile.data.get(), tile.size, DT_TILE_FREE_DATA, 0, nullptr))) {
        return "navigation mesh: could not add tile " + std::to_string(x) + "," + std::to_string(z);
      }
      tile.data.release();  // the mesh frees it now
      ++data->tileCount;
      data->polygonCount += tile.polygons;
    }
  }
  return {};
}

}  // namespace rw
