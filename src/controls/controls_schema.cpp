// The authored fields of the controls. Kept apart from the behaviour so that the schema
// machinery is compiled once for the whole folder.

#include "controls/controls_components.h"
#include "controls/enable_joystick.h"
#include "controls/fixed_joystick.h"
#include "controls/fixed_shoot_joystick.h"
#include "controls/fixed_touch_field.h"
#include "controls/mouse_look.h"
#include "controls/movement_settings.h"
#include "controls/pause_screen.h"
#include "controls/rigidbody_first_person_controller.h"
#include "controls/touch_buttons.h"
#include "controls/touch_controls_display.h"
#include "controls/touchscreen_controller.h"
#include "controls/weapon_buttons.h"
#include "platform/animation.h"
#include "platform/rendering/camera.h"
#include "platform/schema.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "weapons/player_shoot.h"

namespace rw {

// Each string is the key under which content authors the field. Renaming a member alone is
// harmless, but changing its string cuts existing content off from it.
void EnableJoystick::Describe(Schema<EnableJoystick>& s) {
  s.Field("joystick", &EnableJoystick::joystick);
  s.Field("joystickTrans", &EnableJoystick::joystickTrans);
  // Applied last on release, after the forwarded release has let FixedJoystick go to its own
  // kRestPosition. Where both move the same rect, this value wins.
  s.Field("normalPos", &EnableJoystick::normalPos);
  // Receives the drags and the release directly, wherever the finger has gone by then. Left unset,
  // the drags are dropped and the knob does not follow the finger.
  s.Field("fixedJoystickObject", &EnableJoystick::fixedJoystickObject);
  // Empty references and inactive parts are skipped. A part covering x 100 to 200, with a base
  // reaching 50 pixels each way, bars the pivot from x strictly between 50 and 250 wherever their
  // heights overlap too; touching edges are allowed.
  s.Field("keepClearOf", &EnableJoystick::keepClearOf);
}

// Run-time members such as startColour and rectTrans are not bound here, since OnCreate fills them
// from the scene.
void FixedJoystick::Describe(Schema<FixedJoystick>& s) {
  // Adds the fields that the base class describes; without this call they would not be among this
  // type's keys.
  s.Inherit<Joystick>();
  s.Field("cam", &FixedJoystick::cam);
  // Gets the stick's sprint requests. When unset the stick still reports its deflection, but
  // nobody is asked to sprint.
  s.Field("playerController", &FixedJoystick::playerController);
  // Order matters: the first image's authored colour becomes the visible colour of the whole list
  // and of joystickText. If the list is empty or its first entry is unset, white is used.
  s.Field("joystickHandles", &FixedJoystick::joystickHandles);
  s.Field("joystickText", &FixedJoystick::joystickText);
}

void FixedTouchField::Describe(Schema<FixedTouchField>& s) {
  s.Field("shootJoystick", &FixedTouchField::shootJoystick);
  // An object rather than a component, because pointer events are executed on scene objects. It
  // gets the release even when the finger lifts elsewhere, which is what stops the fire stick from
  // firing on.
  s.Field("shootJoystickObject", &FixedTouchField::shootJoystickObject);
}

void FixedShootJoystick::Describe(Schema<FixedShootJoystick>& s) {
  s.Inherit<Joystick>();
  s.Field("cam", &FixedShootJoystick::cam);
  s.Field("touchField", &FixedShootJoystick::touchField);
  // The stick writes its fire state here each frame unless the automatic scheme is on. Unset, its
  // frame tick does nothing.
  s.Field("playerShoot", &FixedShootJoystick::playerShoot);
  s.Field("imageDisable", &FixedShootJoystick::imageDisable);
  s.Field("jumpImage", &FixedShootJoystick::jumpImage);
  s.Field("aimDisable", &FixedShootJoystick::aimDisable);
  // Optional: with no controller the fire stick behaves as in touch mode.
  s.Field("touchScreenController", &FixedShootJoystick::touchScreenController);
}

void AimButton::Describe(Schema<AimButton>& s) {
  s.Field("playerShoot", &AimButton::playerShoot);
}

void SwitchWeaponButton::Describe(Schema<SwitchWeaponButton>& s) {
  s.Field("playerShoot", &SwitchWeaponButton::playerShoot);
  // Exposes the method by name next to the fields, so renaming the string breaks whatever refers
  // to it.
  s.Method("SwitchWeapon", &SwitchWeaponButton::SwitchWeapon);
}

// MouseLook, MovementSettings and AdvancedSettings are not registered as components below. Content
// reaches them through the body controller's fields of matching name, so their keys sit one level
// deeper.
void MouseLook::Describe(Schema<MouseLook>& s) {
  s.Field("XSensitivity", &MouseLook::XSensitivity);
  s.Field("YSensitivity", &MouseLook::YSensitivity);
  s.Field("clampVerticalRotation", &MouseLook::clampVerticalRotation);
  s.Field("MinimumX", &MouseLook::MinimumX);
  s.Field("MaximumX", &MouseLook::MaximumX);
  s.Field("smooth", &MouseLook::smooth);
  s.Field("smoothTime", &MouseLook::smoothTime);
  s.Field("lockCursor", &MouseLook::lockCursor);
}

void MovementSettings::Describe(Schema<MovementSettings>& s) {
  s.Field("useJoystick", &MovementSettings::useJoystick);
  s.Field("ForwardSpeed", &MovementSettings::ForwardSpeed);
  s.Field("BackwardSpeed", &MovementSettings::BackwardSpeed);
  s.Field("StrafeSpeed", &MovementSettings::StrafeSpeed);
  s.Field("RunMultiplier", &MovementSettings::RunMultiplier);
  s.Field("aimMultiplier", &MovementSettings::aimMultiplier);
  s.Field("healMultiplier", &MovementSettings::healMultiplier);
  s.Field("JumpForce", &MovementSettings::JumpForce);
  s.Field("SlopeCurveModifier", &MovementSettings::SlopeCurveModifier);
}

void AdvancedSettings::Describe(Schema<AdvancedSettings>& s) {
  s.Field("groundCheckDistance", &AdvancedSettings::groundCheckDistance);
  s.Field("stickToGroundHelperDistance", &AdvancedSettings::stickToGroundHelperDistance);
  s.Field("slowDownRate", &AdvancedSettings::slowDownRate);
  s.Field("airControl", &AdvancedSettings::airControl);
  s.Field("shellOffset", &AdvancedSettings::shellOffset);
}

void RigidbodyFirstPersonController::Describe(Schema<RigidbodyFirstPersonController>& s) {
  s.Field("cam", &RigidbodyFirstPersonController::cam);
  s.Field("playerAnimator", &RigidbodyFirstPersonController::playerAnimator);
  s.Field("playerHeadAnimator", &RigidbodyFirstPersonController::playerHeadAnimator);
  s.Field("movementSettings", &RigidbodyFirstPersonController::movementSettings);
  s.Field("mouseLook", &RigidbodyFirstPersonController::mouseLook);
  s.Field("advancedSettings", &RigidbodyFirstPersonController::advancedSettings);
  s.Field("JumpAxis", &RigidbodyFirstPersonController::JumpAxis);
  s.Field("moveDrag", &RigidbodyFirstPersonController::moveDrag);
  s.Field("stopDrag", &RigidbodyFirstPersonController::stopDrag);
}

void SprintButton::Describe(Schema<SprintButton>& s) {
  s.Field("playerController", &SprintButton::playerController);
}

void AnimatorControllerComponent::Describe(Schema<AnimatorControllerComponent>& s) {
  s.Field("playerAnimator", &AnimatorControllerComponent::playerAnimator);
}

void TouchscreenController::Describe(Schema<TouchscreenController>& s) {
  s.Field("moveJoystick", &TouchscreenController::moveJoystick);
  s.Field("touchField", &TouchscreenController::touchField);
  s.Field("fps", &TouchscreenController::fps);
  // The fire stick reads this every frame outside the automatic scheme: true makes it fire while a
  // finger holds it, false makes it follow "Fire1" and "Fire2".
  s.Field("useTouch", &TouchscreenController::useTouch);
}

void TouchControlsDisplay::Describe(Schema<TouchControlsDisplay>& s) {
  s.Field("controller", &TouchControlsDisplay::controller);
  s.Field("touchControls", &TouchControlsDisplay::touchControls);
  s.Field("keyLegend", &TouchControlsDisplay::keyLegend);
}

void PauseScreen::Describe(Schema<PauseScreen>& s) {
  s.Field("screen", &PauseScreen::screen);
  s.Field("playingHud", &PauseScreen::playingHud);
  s.Field("restWhilePaused", &PauseScreen::restWhilePaused);
  s.Field("paused", &PauseScreen::paused);
  s.Method("Pause", &PauseScreen::Pause);
  s.Method("Resume", &PauseScreen::Resume);
  s.Method("TogglePause", &PauseScreen::TogglePause);
}

// The strings are the component names content uses. A new control needs an entry here as well as
// its Describe, or it cannot be looked up by name.
void RegisterControlsComponents(ComponentRegistry& registry) {
  registry.Add<RigidbodyFirstPersonController>("RigidbodyFirstPersonController");
  registry.Add<TouchscreenController>("TouchscreenController");
  registry.Add<FixedTouchField>("FixedTouchField");
  registry.Add<FixedJoystick>("FixedJoystick");
  registry.Add<FixedShootJoystick>("FixedShootJoystick");
  registry.Add<EnableJoystick>("EnableJoystick");
  registry.Add<FixedButton>("FixedButton");
  registry.Add<SprintButton>("SprintButton");
  registry.Add<AimButton>("AimButton");
  registry.Add<SwitchWeaponButton>("SwitchWeaponButton");
  // The key differs from the class name, so searching the code for the name found in content leads
  // here and not to the class.
  registry.Add<AnimatorControllerComponent>("AnimatorController");
  registry.Add<TouchControlsDisplay>("TouchControlsDisplay");
  registry.Add<PauseScreen>("PauseScreen");
}

}  // namespace rw
