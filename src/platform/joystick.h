#pragma once

// The base of on-screen joysticks: a knob (handle) moving inside a background, reporting
// a 2-vector. Derived sticks decide in their pointer handlers how the finger moves it.

#include "platform/math.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"
#include "platform/ui/rect_transform.h"

namespace rw {

template <class T>
class Schema;

enum class AxisOptions { Both, Horizontal, Vertical };

class Joystick : public Component {
 public:
  /// How far the knob travels, as a share of the background's half width; >= 0.
  float handleLimit = 1;
  /// Inputs no longer than this read as zero through horizontal(), vertical() and
  /// direction(); 0 to 1. The raw `input` is never cut.
  float deadZone = 0;
  AxisOptions axisOptions = AxisOptions::Both;
  /// The stick's deflection, within the unit disc.
  Vector2 input{0, 0};
  Ref<RectTransform> background;
  Ref<RectTransform> handle;

  static void Describe(Schema<Joystick>& s);

  float horizontal() const { return direction().x; }
  float vertical() const { return direction().y; }
  Vector2 direction() const;

  /// Zeroes the component the axis mode excludes: y when horizontal only, x when
  /// vertical only.
  void ClampJoystick();
};

}  // namespace rw
