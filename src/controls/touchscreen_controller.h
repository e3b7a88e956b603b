#pragma once

#include "platform/scene.h"
#include "weapons/look_input.h"

namespace rw {

template <class T>
class Schema;
class FixedJoystick;
class FixedTouchField;
class Input;
class RigidbodyFirstPersonController;

/// Feeds the body controller every frame: in touch mode the look field's drag and the
/// movement stick; in keyboard-and-mouse mode the mouse and movement axes, with "Sprint"
/// held for sprinting. T switches the mode; E frees the cursor and R captures it again.
/// A device without a touch screen starts in the keyboard-and-mouse mode.
class TouchscreenController : public LookInputMode {
 public:
  /// The mouse axes report a tenth of a pixel per unit; this brings them to the same turn
  /// per pixel as a finger on the look field.
  static constexpr float kMouseLookScale = 7.5f;
  /// The keyboard's movement stays inside the stick's sprint edge unless "Sprint" is held.
  static constexpr float kWalkLimit = 0.99f;

  Ref<FixedJoystick> moveJoystick;
  Ref<FixedTouchField> touchField;
  Ref<RigidbodyFirstPersonController> fps;
  bool useTouch = true;

  static void Describe(Schema<TouchscreenController>& s);

  bool usesTouch() const override { return useTouch; }

  void OnFirstFrame() override;
  void FrameTick() override;

 private:
  void FeedFromTouch(RigidbodyFirstPersonController& body);
  void FeedFromKeyboardAndMouse(RigidbodyFirstPersonController& body, const Input& input);
  /// Shift no longer asks for a sprint, and its pending delay will not.
  void StopKeyboardSprint();
};

}  // namespace rw
