#pragma once

#include <vector>

#include "controls/rigidbody_first_person_controller.h"
#include "platform/joystick.h"
#include "platform/scene.h"

namespace rw {

template <class T>
class Schema;
class Camera;
class Image;
class RectTransform;
class Text;

/// The movement stick. Hidden until a finger lands on its summoning area, it then shows
/// under the finger, reports the deflection in the unit disc, and asks for sprinting once
/// it has been held at the top edge for 0.2 s.
class FixedJoystick : public Joystick {
 public:
  /// Deflection above this (upwards) is the sprint zone.
  static constexpr float kSprintThreshold = 0.99f;
  /// Seconds of game time in the sprint zone before sprinting starts.
  static constexpr float kSprintDelay = 0.2f;
  /// Where the stick rests while no finger holds it, UI units from its parent's pivot.
  static constexpr Vector2 kRestPosition{-650, -325};

  /// Screen pixels of the stick's centre.
  Vector2 joystickPosition{0, 0};
  Ref<Camera> cam;  ///< kept for content; the movement stick never reads it
  bool sprinting = false;
  Ref<RigidbodyFirstPersonController> playerController;
  /// Hidden (transparent) while the stick is idle.
  std::vector<Ref<Image>> joystickHandles;
  Ref<Text> joystickText;
  /// The visible colour, taken from the first image at creation.
  Vector4 startColour{1, 1, 1, 1};
  Ref<RectTransform> rectTrans;
  /// The newest sprint delay started, if any.
  RoutineHandle sprintDelayCoroutine;

  static void Describe(Schema<FixedJoystick>& s);

  void OnCreate() override;
  void OnPointerDown(PointerEvent& event) override;
  void OnDrag(PointerEvent& event) override;
  void OnPointerUp(PointerEvent& event) override;
  void FrameTick() override;
  /// A stick hidden while held (its summoning area lets go of it) asks for no sprint.
  void OnDisable() override;

  void EnableImages(bool enable);
  using SprintSource = RigidbodyFirstPersonController::SprintSource;
  /// Waits kSprintDelay, then requests sprinting on the player's controller for `source`.
  Routine SprintDelay(SprintSource source);
  /// Starts SprintDelay as a routine of `runner` unless one is still waiting; the handle
  /// goes to sprintDelayCoroutine.
  void RestartSprintDelay(Component& runner, SprintSource source);
  /// Reads the resting centre once the UI layout has settled.
  Routine joystickPositionDelay();
};

}  // namespace rw
