#pragma once

#include <vector>

#include "platform/math.h"
#include "platform/scene.h"
#include "platform/ui/event_system.h"

namespace rw {

template <class T>
class Schema;
class RectTransform;

/// The touch area that summons the movement stick: a press shows the stick under the
/// finger and passes the press on to it; the finger's drags follow it there, and the
/// release hides it again at its resting place. The stick's base stays whole inside the
/// area and off the HUD parts it must not cover; the knob then follows the finger's travel
/// from where it landed.
class EnableJoystick : public Component {
 public:
  static constexpr std::string_view kFixedJoystickTag = "FixedJoystick";

  bool Pressed = false;  ///< kept for content; nothing reads it
  /// The stick's object, shown while pressed.
  Ref<SceneObject> joystick;
  Ref<RectTransform> joystickTrans;
  /// The stick's resting local position, UI units.
  Vector2 normalPos{0, 0};
  /// Gets the forwarded events of hits tagged "FixedJoystick", and the drags and release.
  Ref<SceneObject> fixedJoystickObject;
  /// HUD parts the stick's base is never placed over (the health bar, the medkit count).
  std::vector<Ref<RectTransform>> keepClearOf;

  static void Describe(Schema<EnableJoystick>& s);

  void OnPointerDown(PointerEvent& event) override;
  void OnDrag(PointerEvent& event) override;
  void OnPointerUp(PointerEvent& event) override;

 private:
  void Forward(PointerEventKind kind, const PointerEvent& event);
  /// Where the base goes for a finger landing at `finger`, pixels.
  Vector2 BasePlace(Vector2 finger) const;
};

}  // namespace rw
