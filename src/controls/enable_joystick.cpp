#include "controls/enable_joystick.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "controls/ui_forwarding.h"
#include "platform/ui/event_system.h"
#include "platform/ui/rect_transform.h"

namespace rw {
namespace {

// Rounds of pushing out of the parts to keep clear: one part's way out may lead into its
// neighbour, the next round settles it.
constexpr int kClearingRounds = 3;

float ClampInside(float value, float low, float high) {
  return low <= high ? std::clamp(value, low, high) : (low + high) * 0.5f;
}

}  // namespace

void EnableJoystick::OnPointerDown(PointerEvent& event) {
  if (SceneObject* stick = joystick.get()) stick->SetActive(true);
  if (RectTransform* rect = joystickTrans.get()) rect->SetPosition(event.position);
  Forward(PointerEventKind::Down, event);
  // The stick measured its deflection from the finger; its base is drawn clear of the rest.
  if (RectTransform* rect = joystickTrans.get()) rect->SetPosition(BasePlace(event.position));
}

Vector2 EnableJoystick::BasePlace(Vector2 finger) const {
  const RectTransform* stick = joystickTrans.get();
  const RectTransform* area = GetComponent<RectTransform>();
  if (!stick || !area) return finger;
  const Rect base = stick->screenRect();
  // The base's extent round its pivot, pixels.
  const Vector2 below = stick->position() - base.min;
  const Vector2 above = base.max - stick->position();
  const Rect bounds = area->screenRect();
  const Vector2 low = bounds.min + below;
  const Vector2 high = bounds.max - above;
  Vector2 place{ClampInside(finger.x, low.x, high.x), ClampInside(finger.y, low.y, high.y)};
  for (int round = 0; round < kClearingRounds; ++round) {
    bool moved = false;
    for (const Ref<RectTransform>& part : keepClearOf) {
      const RectTransform* clear = part.get();
      if (!clear || !clear->object().activeInHierarchy()) continue;
      const Rect covered = clear->screenRect();
      // The places of the pivot at which the base would overlap the part.
      const Vector2 from = covered.min - above;
      const Vector2 to = covered.max + below;
      if (place.x <= from.x || place.x >= to.x || place.y <= from.y || place.y >= to.y) continue;
      // The shortest way out that keeps the base inside the area.
      const std::array<Vector2, 4> exits{Vector2{from.x, place.y}, Vector2{to.x, place.y},
                                         Vector2{place.x, from.y}, Vector2{place.x, to.y}};
      float shortest = std::numeric_limits<float>::infinity();
      Vector2 best = place;
      for (const Vector2 exit : exits) {
        const bool inside =
            exit.x >= low.x && exit.x <= high.x && exit.y >= low.y && exit.y <= high.y;
        const float distance = std::abs(exit.x - place.x) + std::abs(exit.y - place.y);
        if (inside && distance < shortest) {
          shortest = distance;
          best = exit;
        }
      }
      moved = moved || best != place;
      place = best;
    }
    if (!moved) break;
  }
  return place;
}

void EnableJoystick::OnDrag(PointerEvent& event) {
  // The event system sends the drags of this press here; the stick moves with them.
  if (SceneObject* stick = fixedJoystickObject.get()) {
    PointerEvent copy = event;
    Execute(*stick, PointerEventKind::Drag, copy);
  }
}

void EnableJoystick::OnPointerUp(PointerEvent& event) {
  // The finger may have slid off the stick: it is released whatever lies beneath.
  if (SceneObject* stick = fixedJoystickObject.get()) {
    PointerEvent copy = event;
    Execute(*stick, PointerEventKind::Up, copy);
  }
  Forward(PointerEventKind::Up, event);
  if (SceneObject* stick = joystick.get()) stick->SetActive(false);
  if (RectTransform* rect = joystickTrans.get()) rect->SetLocalPosition(normalPos);
}

void EnableJoystick::Forward(PointerEventKind kind, const PointerEvent& event) {
  ForwardBeneath(object(), kind, event, kFixedJoystickTag, fixedJoystickObject.get());
}

}  // namespace rw
