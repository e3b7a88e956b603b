/*
 * Reports the button's state every frame under its own sprint source, so letting go withdraws only
 * this button's request.
 */
#include "controls/touch_buttons.h"

#include "controls/rigidbody_first_person_controller.h"
#include "platform/animation.h"

namespace rw {

void SprintButton::FrameTick() {
  if (RigidbodyFirstPersonController* controller = playerController.get()) {
    controller->RequestSprint(RigidbodyFirstPersonController::SprintSource::kButton, sprinting);
  }
}

}  // namespace rw
