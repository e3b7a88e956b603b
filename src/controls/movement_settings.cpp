/*
 * Chooses a base speed from the stick's direction, then scales it by at most one modifier: aiming
 * goes before healing, and healing before sprint.
 */
#include "controls/movement_settings.h"

#include <glm/geometric.hpp>

namespace rw {

void MovementSettings::UpdateDesiredTargetSpeed(Vector2 input) {
  if (glm::dot(input, input) < 1e-10f) return;
  if (input.x != 0) CurrentTargetSpeed = StrafeSpeed;
  // Any forward or backward component overrides the strafe speed.
  if (input.y < 0) CurrentTargetSpeed = BackwardSpeed;
  // Forward and sideways with sprint: 4 is replaced by 8, then doubled to 16.
  if (input.y > 0) CurrentTargetSpeed = ForwardSpeed;
  if (aiming) {
    CurrentTargetSpeed *= aimMultiplier;
  } else if (healing) {
    CurrentTargetSpeed *= healMultiplier;
  } else if (run) {
    CurrentTargetSpeed *= RunMultiplier;
    m_Running = true;
  } else {
    m_Running = false;
  }
}

}  // namespace rw
