#include "controls/fixed_touch_field.h"

#include "controls/ui_forwarding.h"
#include "platform/input.h"
#include "platform/ui/event_system.h"

namespace rw {

void FixedTouchField::OnPointerDown(PointerEvent& event) {
  Forward(PointerEventKind::Down, event);
  Pressed = true;
  PointerId = event.pointerId;
  PointerOld = event.position;
}

void FixedTouchField::OnPointerClick(PointerEvent& event) {
  Forward(PointerEventKind::Click, event);
}

void FixedTouchField::OnPointerUp(PointerEvent& event) {
  // A finger that was taken over by a later one no longer steers the view.
  if (event.pointerId == PointerId) Pressed = false;
  // The finger may have left the fire joystick's area: release it whatever lies beneath.
  if (SceneObject* stick = shootJoystickObject.get()) {
    PointerEvent copy = event;
    Execute(*stick, PointerEventKind::Up, copy);
  }
  Forward(PointerEventKind::Up, event);
}

void FixedTouchField::FrameTick() {
  if (!Pressed) {
    TouchDist = {0, 0};
    return;
  }
  const Vector2 position = PointerPosition();
  TouchDist = position - PointerOld;
  PointerOld = position;
}

void FixedTouchField::Forward(PointerEventKind kind, const PointerEvent& event) {
  ForwardBeneath(object(), kind, event, kShootJoystickTag, shootJoystickObject.get());
}

Vector2 FixedTouchField::PointerPosition() const {
  const Input* input = Input::Of(scene());
  if (!input) return PointerOld;
  // Looked up by finger id, not list position: the list closes up when an earlier finger
  // lifts while this one is still down.
  if (PointerId >= 0) {
    for (const Touch& touch : input->touches()) {
      if (touch.fingerId == PointerId) return touch.position;
    }
  }
  return input->mousePosition();
}

}  // namespace rw
