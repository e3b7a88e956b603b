/*
 * Turns a span of game time into whole frames.
 */
#include "support/world.h"

#include <cmath>

namespace rw::testing {

void World::StepSeconds(double seconds) {
  // At time scale 0.5 and 1/60 s frames, 1 s takes 120 frames; at scale 0 none run.
  const double perFrame = double(frameTime_) * scene_.time().timeScale;
  if (perFrame <= 0) return;
  Step(static_cast<int>(std::llround(seconds / perFrame)));
}

}  // namespace rw::testing
