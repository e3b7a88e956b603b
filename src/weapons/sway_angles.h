#pragma once

// The angles the weapon sways toward against the look input.

#include "platform/math.h"

namespace rw {

struct SwayAngles {
  float pitch = 0;  ///< degrees
  float yaw = 0;    ///< degrees
};

/// A touch drag of more than 5 screen units in a frame sways by `amount` degrees against
/// it; smaller drags leave the weapon at rest.
SwayAngles TouchSwayAngles(Vector2 touchDrag, float amount);
/// Mouse look sways twice the axis values, against the motion.
SwayAngles MouseSwayAngles(float mouseX, float mouseY);
/// Both angles clamped to [-maxAmount, maxAmount].
SwayAngles ClampSway(SwayAngles angles, float maxAmount);

}  // namespace rw
