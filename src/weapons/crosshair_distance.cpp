/*
 * Turns spread and movement into a gap and places the crosshair parts around their parent's
 * origin.
 */
#include "weapons/crosshair_distance.h"

#include <array>
#include <cstddef>

namespace rw {

float MovementAccuracyMultiplier(Vector2 runAxis, bool run) {
  const bool moving = runAxis.x != 0 || runAxis.y != 0;
  if (moving && !run) return 1.5f;
  return run ? 3.0f : 0.75f;
}

float CrosshairTarget(float spreadFactor, float movementAccuracyMultiplier) {
  // A spread of 0.02 while walking gives 0.02 * 1000 + 1.5 * 20 = 50.
  return spreadFactor * 1000 + movementAccuracyMultiplier * 20;
}

void CrosshairDistance::FrameTick() {
  const float d = crosshairDistance;
  const std::array<Vector2, 4> offsets{{{-d, 0}, {d, 0}, {0, d}, {0, -d}}};
  // Stops at the shorter list, so a crosshair with fewer than four parts still works; depth z is
  // kept.
  for (std::size_t i = 0; i < offsets.size() && i < crosshairParts.size(); ++i) {
    if (Transform* part = crosshairParts[i].get()) {
      part->localPosition = {offsets[i].x, offsets[i].y, part->localPosition.z};
    }
  }
}

}  // namespace rw
