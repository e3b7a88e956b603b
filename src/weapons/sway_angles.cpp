/*
 * Turns look input into the pitch and yaw that swing the weapon against it, and bounds both
 * angles.
 */
#include "weapons/sway_angles.h"

#include <algorithm>

namespace rw {
namespace {

constexpr float kDragThreshold = 5;  // screen units per frame

float Against(float drag, float amount) {
  if (drag > kDragThreshold) return -amount;
  if (drag < -kDragThreshold) return amount;
  return 0;
}

}  // namespace

// With amount 3, a drag of (8, 8) gives pitch 3 and yaw -3.
SwayAngles TouchSwayAngles(Vector2 touchDrag, float amount) {
  return {-Against(touchDrag.y, amount), Against(touchDrag.x, amount)};
}

SwayAngles MouseSwayAngles(float mouseX, float mouseY) {
  return {2 * mouseY, -2 * mouseX};
}

SwayAngles ClampSway(SwayAngles angles, float maxAmount) {
  // A negative limit acts as 0.
  const float bound = std::max(maxAmount, 0.0f);
  return {std::clamp(angles.pitch, -bound, bound), std::clamp(angles.yaw, -bound, bound)};
}

}  // namespace rw
