/*
 * Turns a held finger or the mouse buttons into the player's firing state. Pointer handlers only
 * record the press and move the knob; the frame tick passes the result on.
 */
#include "controls/fixed_shoot_joystick.h"

#include "controls/stick_deflection.h"
#include "controls/touchscreen_controller.h"
#include "platform/input.h"
#include "weapons/player_shoot.h"

namespace rw {

void FixedShootJoystick::OnFirstFrame() {
  // Read once, as this stick stays put instead of moving under the finger.
  joystickPosition = BackgroundScreenPosition(*this);
}

void FixedShootJoystick::OnPointerDown(PointerEvent& event) {
  OnDrag(event);
  shoot = true;
}

void FixedShootJoystick::OnDrag(PointerEvent& event) {
  DeflectStick(*this, joystickPosition, event.position);
  PlaceKnob(*this, input * KnobReach(*this));
}

void FixedShootJoystick::OnPointerUp(PointerEvent&) {
  input = {0, 0};
  PlaceKnob(*this, {0, 0});
  shoot = false;
}

void FixedShootJoystick::OnDisable() {
  // A blank event is enough because the handler ignores its argument.
  PointerEvent release;
  OnPointerUp(release);
  PlayerShoot* shooter = playerShoot.get();
  const TouchscreenController* mode = touchScreenController.get();
  // Cleared here rather than left to the next tick. Automatic and mouse firing keep their state.
  if (shooter && !shooter->automaticShoot && (!mode || mode->useTouch)) shooter->shooting = false;
}

void FixedShootJoystick::FrameTick() {
  PlayerShoot* shooter = playerShoot.get();
  // Under the automatic scheme the weapon handler decides when to fire.
  if (!shooter || shooter->automaticShoot) return;
  const TouchscreenController* mode = touchScreenController.get();
  if (!mode || mode->useTouch) {
    shooter->shooting = shoot;
    // Returns before the aim line, so touch mode leaves aim untouched.
    return;
  }
  const Input* input = Input::Of(scene());
  shooter->shooting = input && input->GetButton("Fire1");
  shooter->aim = input && input->GetButton("Fire2");
}

}  // namespace rw
