#pragma once

#include "platform/math.h"
#include "platform/scene.h"
#include "platform/ui/event_system.h"
#include "weapons/look_input.h"

namespace rw {

template <class T>
class Schema;
class FixedShootJoystick;

/// The look field: a HUD rectangle that measures, each frame, how far the finger pressed on
/// it moved since the previous frame. Presses, clicks and releases also go on to the
/// elements beneath it (the fire joystick in particular), so one finger can fire and aim.
class FixedTouchField : public LookDragSource {
 public:
  static constexpr std::string_view kShootJoystickTag = "ShootJoystick";

  /// The finger's movement since the previous frame, screen pixels; zero while none is down.
  Vector2 TouchDist{0, 0};
  Vector2 PointerOld{0, 0};  ///< screen pixels
  int PointerId = 0;         ///< touch finger id, or below 0 for the mouse
  bool Pressed = false;
  Ref<FixedShootJoystick> shootJoystick;  ///< kept for content; the object gets the events
  /// Gets the forwarded events of hits tagged "ShootJoystick", and every release.
  Ref<SceneObject> shootJoystickObject;

  static void Describe(Schema<FixedTouchField>& s);

  Vector2 touchDistance() const override { return TouchDist; }

  void OnPointerDown(PointerEvent& event) override;
  void OnPointerClick(PointerEvent& event) override;
  void OnPointerUp(PointerEvent& event) override;
  void FrameTick() override;

 private:
  void Forward(PointerEventKind kind, const PointerEvent& event);
  Vector2 PointerPosition() const;
};

}  // namespace rw
