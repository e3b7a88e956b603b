#include "controls/enable_joystick.h"

#include "controls/ui_forwarding.h"
#include "platform/ui/event_system.h"
#include "platform/ui/rect_transform.h"

namespace rw {

void EnableJoystick::OnPointerDown(PointerEvent& event) {
  if (SceneObject* stick = joystick.get()) stick->SetActive(true);
  if (RectTransform* rect = joystickTrans.get()) rect->SetPosition(event.position);
  Forward(PointerEventKind::Down, event);
}

void EnableJoystick::OnDrag(PointerEvent& event) {
  // The event system sends the drags of this press here; the stick moves with them.
  if (SceneObject* stick = fixedJoystickObject.get()) {
    PointerEvent copy = event;
    Execute(*stick, PointerEventKind::Drag, copy);
  }
}

void EnableJoystick::OnPointerUp(PointerEvent& event) {
  // The finger may have slid off the stick: it is released whatever lies beneath.
  if (SceneObject* stick = fixedJoystickObject.get()) {
    PointerEvent copy = event;
    Execute(*stick, PointerEventKind::Up, copy);
  }
  Forward(PointerEventKind::Up, event);
  if (SceneObject* stick = joystick.get()) stick->SetActive(false);
  if (RectTransform* rect = joystickTrans.get()) rect->SetLocalPosition(normalPos);
}

void EnableJoystick::Forward(PointerEventKind kind, const PointerEvent& event) {
  ForwardBeneath(object(), kind, event, kFixedJoystickTag, fixedJoystickObject.get());
}

}  // namespace rw
