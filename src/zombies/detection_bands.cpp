#include "zombies/detection_bands.h"

#include <limits>

namespace rw {

std::optional<float> DetectionPeriod(float distance) {
  // Open bands with gaps between them: a zombie in a gap keeps its current rhythm.
  struct Band {
    float above;
    float below;
    float period;
  };
  static constexpr Band kBands[] = {
      {30, std::numeric_limits<float>::infinity(), 5.5f},
      {20, 30, 4},
      {10, 20, 3.5f},
      {3, 5, 2},
      {1, 2, 0.75f},
  };
  for (const Band& band : kBands) {
    if (distance > band.above && distance < band.below) return band.period;
  }
  return std::nullopt;
}

}  // namespace rw
