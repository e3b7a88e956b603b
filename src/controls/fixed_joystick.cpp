#include "controls/fixed_joystick.h"

#include "controls/rigidbody_first_person_controller.h"
#include "controls/stick_deflection.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace rw {
namespace {

/// The lower bound when `value` is below it, else the upper bound when above it.
float ClampLowFirst(float value, float low, float high) {
  if (value < low) return low;
  if (value > high) return high;
  return value;
}

}  // namespace

void FixedJoystick::OnCreate() {
  rectTrans = Ref<RectTransform>(GetComponent<RectTransform>());
  if (!joystickHandles.empty()) {
    if (const Image* first = joystickHandles.front().get()) startColour = first->color;
  }
  EnableImages(false);
  StartRoutine(joystickPositionDelay());
}

void FixedJoystick::EnableImages(bool enable) {
  const Vector4 colour = enable ? startColour : Vector4{0, 0, 0, 0};
  if (Text* label = joystickText.get()) label->color = colour;
  for (const Ref<Image>& image : joystickHandles) {
    if (Image* shown = image.get()) shown->color = colour;
  }
}

void FixedJoystick::OnPointerDown(PointerEvent& event) {
  EnableImages(true);
  if (RectTransform* own = rectTrans.get()) own->SetPosition(event.position);
  joystickPosition = BackgroundScreenPosition(*this);
  OnDrag(event);
}

void FixedJoystick::OnDrag(PointerEvent& event) {
  DeflectStick(*this, joystickPosition, event.position);
  const float reach = KnobReach(*this);
  const float up = input.y * reach;
  // The knob travels half again as far upwards, towards the sprint zone.
  PlaceKnob(*this, {input.x * reach, ClampLowFirst(2 * up, up, 1.5f * up)});
  sprinting = input.y > kSprintThreshold;
}

void FixedJoystick::OnPointerUp(PointerEvent&) {
  sprinting = false;
  EnableImages(false);
  if (RectTransform* own = rectTrans.get()) own->SetLocalPosition(kRestPosition);
  input = {0, 0};
  PlaceKnob(*this, {0, 0});
}

void FixedJoystick::FrameTick() {
  if (sprinting) {
    RestartSprintDelay(*this, SprintSource::kStick);
    return;
  }
  StopRoutine(sprintDelayCoroutine);
  if (RigidbodyFirstPersonController* controller = playerController.get()) {
    controller->RequestSprint(SprintSource::kStick, false);
  }
}

void FixedJoystick::OnDisable() {
  sprinting = false;
  if (RigidbodyFirstPersonController* controller = playerController.get()) {
    controller->RequestSprint(SprintSource::kStick, false);
  }
}

void FixedJoystick::RestartSprintDelay(Component& runner, SprintSource source) {
  // One delay at a time: a second one started while the first runs would outlive the stop
  // on leaving the sprint zone and turn sprinting back on after the stick was let go.
  if (scene().scheduler().IsRunning(sprintDelayCoroutine)) return;
  sprintDelayCoroutine = runner.StartRoutine(SprintDelay(source));
}

Routine FixedJoystick::SprintDelay(SprintSource source) {
  co_await WaitSeconds(kSprintDelay);
  if (RigidbodyFirstPersonController* controller = playerController.get()) {
    controller->RequestSprint(source, true);
  }
}

Routine FixedJoystick::joystickPositionDelay() {
  co_await EndOfFrame();
  joystickPosition = BackgroundScreenPosition(*this);
}

}  // namespace rw
