/*
 * Tilts the weapon away from its rest orientation by the look input, taking touch before mouse,
 * and eases it there after the frame's other updates.
 */
#include "weapons/weapon_sway.h"

#include "platform/input.h"
#include "weapons/look_input.h"
#include "weapons/sway_angles.h"

namespace rw {

void WeaponSway::OnFirstFrame() {
  def = transform().localRotation;
}

void WeaponSway::LateTick() {
  SwayAngles angles;
  if (touchscreenController && touchscreenController->usesTouch()) {
    angles = TouchSwayAngles(touchField ? touchField->touchDistance() : Vector2{0, 0}, amount);
  } else if (const Input* input = Input::Of(scene())) {
    angles = MouseSwayAngles(input->GetAxis("Mouse X"), input->GetAxis("Mouse Y"));
  }
  angles = ClampSway(angles, maxamount);
  const Vector3 rest = EulerAngles(def);
  const Quaternion target = Euler(rest.x + angles.pitch, rest.y + angles.yaw, rest.z);
  Transform& own = transform();
  // The target is built from the rest pose, so sway doesn't accumulate. A 0.02 s frame at smooth 7
  // covers 0.14 of the remaining turn.
  own.localRotation = Slerp(own.localRotation, target, scene().time().deltaTime * smooth);
}

}  // namespace rw
