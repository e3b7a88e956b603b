/*
 * Turns a finger's position into stick input and places the knob to match. Input is measured in
 * screen pixels, knob travel in the background's UI units, so the two widths are not
 * interchangeable.
 */
#include "controls/stick_deflection.h"

#include <glm/geometric.hpp>

#include "platform/scene.h"
#include "platform/ui/rect_transform.h"

namespace rw {

void DeflectStick(Joystick& stick, Vector2 centre, Vector2 pointer) {
  const RectTransform* background = stick.background.get();
  if (!background) return;
  // The radius in pixels, so the rim is where it is drawn at any screen size.
  const float radius = background->screenRect().size().x * 0.5f;
  // A background without width would make the division below meaningless, so the last input stays.
  if (radius <= 0) return;
  const Vector2 offset = pointer - centre;
  const float length = glm::length(offset);
  // With radius 50, an offset of (30, 0) gives (0.6, 0), and (0, 200) gives (0, 1).
  stick.input = length > radius ? offset / length : offset / radius;
  stick.ClampJoystick();
}

float KnobReach(const Joystick& stick) {
  const RectTransform* background = stick.background.get();
  return background ? background->rect().size().x / 2 * stick.handleLimit : 0.0f;
}

void PlaceKnob(Joystick& stick, Vector2 anchored) {
  if (RectTransform* handle = stick.handle.get()) handle->anchoredPosition = anchored;
}

Vector2 BackgroundScreenPosition(const Joystick& stick) {
  if (const RectTransform* background = stick.background.get()) return background->position();
  const RectTransform* own = stick.GetComponent<RectTransform>();
  return own ? own->position() : Vector2{0, 0};
}

}  // namespace rw
