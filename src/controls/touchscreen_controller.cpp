#include "controls/touchscreen_controller.h"

#include <algorithm>

#include "controls/fixed_joystick.h"
#include "controls/fixed_touch_field.h"
#include "controls/rigidbody_first_person_controller.h"
#include "platform/input.h"

namespace rw {
namespace {

void CaptureCursor(Input& input, bool capture) {
  input.SetCursorLockState(capture ? CursorLockMode::Locked : CursorLockMode::None);
  input.SetCursorVisible(!capture);
}

}  // namespace

void TouchscreenController::OnFirstFrame() {
  Input* input = Input::Of(scene());
  if (!input) return;
  // Without a touch screen the touch controls cannot be worked: start with the mouse.
  if (!input->backend().HasTouchScreen()) useTouch = false;
  if (!useTouch) CaptureCursor(*input, true);
}

void TouchscreenController::FrameTick() {
  Input* input = Input::Of(scene());
  if (!input) return;
  if (input->GetKeyDown(Key::T)) {
    useTouch = !useTouch;
    if (useTouch) StopKeyboardSprint();
  }

  // The movement stick only takes fingers in touch mode.
  if (FixedJoystick* stick = moveJoystick.get()) stick->enabled = useTouch;
  if (RigidbodyFirstPersonController* body = fps.get()) {
    if (useTouch) {
      FeedFromTouch(*body);
    } else {
      FeedFromKeyboardAndMouse(*body, *input);
    }
  }

  // The look keeps the lock it is told of, or it would capture the pointer again at once.
  if (input->GetKeyDown(Key::E)) {
    CaptureCursor(*input, false);
    if (RigidbodyFirstPersonController* body = fps.get()) body->mouseLook.m_cursorIsLocked = false;
  } else if (input->GetKeyDown(Key::R)) {
    CaptureCursor(*input, true);
    if (RigidbodyFirstPersonController* body = fps.get()) body->mouseLook.m_cursorIsLocked = true;
  }
}

void TouchscreenController::FeedFromTouch(RigidbodyFirstPersonController& body) {
  if (const FixedJoystick* stick = moveJoystick.get()) body.RunAxis = stick->input;
  if (const FixedTouchField* field = touchField.get()) body.mouseLook.lookAxis = field->TouchDist;
}

void TouchscreenController::FeedFromKeyboardAndMouse(RigidbodyFirstPersonController& body,
                                                     const Input& input) {
  FixedJoystick* stick = moveJoystick.get();
  body.mouseLook.lookAxis.y = input.GetAxis("Mouse Y") * kMouseLookScale;
  body.mouseLook.lookAxis.x = input.GetAxis("Mouse X") * kMouseLookScale;
  body.RunAxis.x = input.GetAxisRaw("Horizontal");
  body.RunAxis.y = input.GetAxisRaw("Vertical");
  if (input.GetButton("Sprint")) {
    // Sprinting starts after the stick's delay, as at the stick's top edge.
    if (stick) stick->RestartSprintDelay(*this, FixedJoystick::SprintSource::kKeyboard);
    return;
  }
  body.RunAxis.x = std::clamp(body.RunAxis.x, -kWalkLimit, kWalkLimit);
  body.RunAxis.y = std::clamp(body.RunAxis.y, -kWalkLimit, kWalkLimit);
  StopKeyboardSprint();
}

void TouchscreenController::StopKeyboardSprint() {
  if (FixedJoystick* stick = moveJoystick.get()) StopRoutine(stick->sprintDelayCoroutine);
  if (RigidbodyFirstPersonController* body = fps.get()) {
    body->RequestSprint(RigidbodyFirstPersonController::SprintSource::kKeyboard, false);
  }
}

}  // namespace rw
