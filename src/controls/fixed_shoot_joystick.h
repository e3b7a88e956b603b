#pragma once

#include "platform/joystick.h"
#include "platform/scene.h"

namespace rw {

template <class T>
class Schema;
class Camera;
class FixedTouchField;
class Image;
class PlayerShoot;
class TouchscreenController;

/// The fire stick: fires while pressed, its knob following the finger. The look field over
/// it hands it the press and the release, so the same finger also turns the view. In the
/// keyboard-and-mouse mode "Fire1" fires and "Fire2" aims instead.
class FixedShootJoystick : public Joystick {
 public:
  /// Screen pixels of the stick's centre, read on its first frame.
  Vector2 joystickPosition{0, 0};
  Ref<Camera> cam;                  ///< kept for content; the HUD is a screen overlay
  Ref<FixedTouchField> touchField;  ///< kept for content
  Ref<PlayerShoot> playerShoot;
  Ref<Image> imageDisable;  ///< kept for content
  Ref<Image> jumpImage;     ///< kept for content
  Ref<Image> aimDisable;    ///< kept for content
  /// A finger is pressing the stick.
  bool shoot = false;
  /// Its mode picks touch or keyboard-and-mouse firing; touch when unset.
  Ref<TouchscreenController> touchScreenController;

  static void Describe(Schema<FixedShootJoystick>& s);

  void OnFirstFrame() override;
  void OnPointerDown(PointerEvent& event) override;
  void OnDrag(PointerEvent& event) override;
  void OnPointerUp(PointerEvent& event) override;
  void FrameTick() override;
  /// A stick hidden under the thumb (during a heal, say) never sees that thumb lift: it
  /// lets go when hidden, so it does not fire on by itself once shown again.
  void OnDisable() override;
};

}  // namespace rw
