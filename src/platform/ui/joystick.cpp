/*
 * Zeroes input whose length is within a positive dead zone, and drops the axis the options
 * exclude.
 */
#include "platform/joystick.h"

#include <glm/geometric.hpp>

namespace rw {

Vector2 Joystick::direction() const {
  return glm::length(input) <= deadZone && deadZone > 0 ? Vector2{0, 0} : input;
}

void Joystick::ClampJoystick() {
  if (axisOptions == AxisOptions::Horizontal) input.y = 0;
  if (axisOptions == AxisOptions::Vertical) input.x = 0;
}

}  // namespace rw
