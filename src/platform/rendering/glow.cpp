/*
 * Dims and brightens a halo by scaling its alpha with a cosine of scene time.
 */
#include "platform/rendering/glow.h"

#include <cmath>
#include <numbers>

namespace rw {

Color Glow::ColorAt(double seconds) const {
  if (pulseSeconds <= 0) return color;
  const double phase = std::fmod(seconds, static_cast<double>(pulseSeconds)) / pulseSeconds;
  // Full at phase 0, half at phase 0.5.
  const float breath = 0.75f + 0.25f * static_cast<float>(std::cos(phase * 2 * std::numbers::pi));
  return {color.r, color.g, color.b, color.a * breath};
}

}  // namespace rw
