/*
 * Checks mesh settings one by one and returns a message for the first that fails, or an empty
 * string when all pass. Builds rely on this to divide by sizes and radii without further checks.
 */
#include <cmath>
#include <string>
#include <utility>

#include "platform/math.h"
#include "platform/navigation.h"

namespace rw {
namespace {

std::string OutOfRange(const char* name, float value, const char* limit) {
  return std::string("navigation mesh setting '") + name + "' must be " + limit + ", not " +
         FloatText(value);
}

}  // namespace

std::string ValidateNavMeshSettings(const NavMeshSettings& s) {
  for (auto [name, value] : {std::pair{"agentRadius", s.agentRadius},
                             {"agentHeight", s.agentHeight},
                             {"stepHeight", s.stepHeight},
                             {"voxelSize", s.voxelSize},
                             {"minRegionArea", s.minRegionArea}}) {
    // Comes first because infinity would pass the comparisons below.
    if (!std::isfinite(value)) return OutOfRange(name, value, "a finite number");
  }
  if (!(s.agentRadius > 0)) return OutOfRange("agentRadius", s.agentRadius, "> 0");
  if (!(s.agentHeight > 0)) return OutOfRange("agentHeight", s.agentHeight, "> 0");
  if (!(s.stepHeight >= 0)) return OutOfRange("stepHeight", s.stepHeight, ">= 0");
  // The slope is not in the list above, but this range refuses infinities, and NaN fails both
  // comparisons, which the negation turns into an error.
  if (!(s.maxSlope >= 0 && s.maxSlope < 90)) {
    return OutOfRange("maxSlope", s.maxSlope, "in [0, 90) degrees");
  }
  if (!(s.voxelSize >= 0)) return OutOfRange("voxelSize", s.voxelSize, ">= 0");
  // 0 is let through because it asks for a single tile over the whole map.
  if (s.tileSize != 0 && (s.tileSize < 16 || s.tileSize > 4096)) {
    return "navigation mesh setting 'tileSize' must be 0 or in [16, 4096], not " +
           std::to_string(s.tileSize);
  }
  if (!(s.minRegionArea >= 0)) return OutOfRange("minRegionArea", s.minRegionArea, ">= 0");
  return {};
}

}  // namespace rw
