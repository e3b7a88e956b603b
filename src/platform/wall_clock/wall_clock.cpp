/*
 * Reads the desktop's time with its zone offset, gives way to a clock lent to the scene, and turns
 * seconds into local day numbers.
 */
#include "platform/wall_clock.h"

#include <ctime>

#include "platform/scene.h"

namespace rw {

std::int64_t WallTime::LocalDay() const {
  // Local second -1 gives -(86400 / 86400) = -1, and -86401 gives -2.
  const std::int64_t local = unixSeconds + utcOffsetSeconds;
  // Floor, so the seconds before 1970 still fall on their own day.
  return local >= 0 ? local / 86400 : -((-local + 86399) / 86400);
}

const WallClock& WallClock::Of(const Scene& scene) {
  static const SystemWallClock desktop;
  if (const SceneWallClock* lent = scene.FindSystem<SceneWallClock>()) return lent->clock();
  return desktop;
}

WallTime SystemWallClock::Now() const {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return {static_cast<std::int64_t>(now), static_cast<int>(local.tm_gmtoff)};
}

}  // namespace rw
