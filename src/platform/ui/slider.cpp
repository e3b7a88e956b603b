/*
 * Turns pointer positions or assigned numbers into a constrained value and shows it by moving
 * anchors. A press or drag becomes a fraction of the rectangle's width, then a number between the
 * two limits, and goes through SetValue, which redraws before telling the handlers. The limits and
 * the step are public and may change at any time, so the stored number is constrained again on
 * every read.
 */
#include "platform/ui/slider.h"

#include <algorithm>
#include <cmath>

#include "platform/scene.h"

namespace rw {

// The limits may be given in either order. NaN has to go first, as clamping would let it through,
// and it becomes the lower limit.
float Slider::Constrain(float value) const {
  const float low = std::min(minValue, maxValue);
  const float high = std::max(minValue, maxValue);
  if (std::isnan(value)) value = low;
  value = std::clamp(value, low, high);
  if (step > 0 && !wholeNumbers) {
    // In double, so 15 steps of 0.05 read back as 0.75 and not 0.75000006.
    const double snapped = std::nearbyint(static_cast<double>(value) / step) * step;
    // Snapping can overshoot a limit that is no multiple of the step: with a maximum of 1 and a
    // step of 0.6, 1 snaps to 1.2 and is brought back to 1.
    return std::clamp(static_cast<float>(snapped), low, high);
  }
  if (!wholeNumbers) return value;
  const float whole = std::nearbyint(value);
  // With limits 0.5 to 3, an input of 0.5 rounds to 0, below the range, so 1 is returned.
  if (whole < low) return std::ceil(low);
  if (whole > high) return std::floor(high);
  return whole;
}

void Slider::SetValue(float value) {
  // Both sides of the comparison are constrained values, so a request that snaps back to the
  // current value notifies nobody.
  const float before = this->value();
  SetValueWithoutNotify(value);
  if (this->value() != before) onValueChanged.Invoke(this->value());
}

void Slider::SetValueWithoutNotify(float value) {
  value_ = Constrain(value);
  UpdateVisuals();
}

float Slider::normalizedValue() const {
  // Avoids dividing by zero when the range is empty. A reversed range still works, since both
  // differences change sign.
  if (maxValue == minValue) return 0;
  return std::clamp((value() - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float fraction) {
  SetValue(minValue + (maxValue - minValue) * std::clamp(fraction, 0.0f, 1.0f));
}

void Slider::OnPointerDown(PointerEvent& event) {
  FollowPointer(event);
}

void Slider::OnDrag(PointerEvent& event) {
  FollowPointer(event);
}

void Slider::FollowPointer(const PointerEvent& event) {
  const RectTransform* area = GetComponent<RectTransform>();
  if (!interactable || !area) return;
  const Rect rect = area->screenRect();
  if (rect.size().x <= 0) return;
  // For a rectangle starting at x = 100 and 200 wide, a pointer at 150 gives 0.25. A drag past
  // either end stays at that end.
  SetNormalizedValue((event.position.x - rect.min.x) / rect.size().x);
}

void Slider::UpdateVisuals() {
  const float fraction = normalizedValue();
  // Both parts are optional, and only their horizontal anchors are touched.
  if (RectTransform* fill = fillRect.get()) {
    fill->anchorMin.x = 0;
    fill->anchorMax.x = fraction;
  }
  if (RectTransform* handle = handleRect.get()) {
    handle->anchorMin.x = fraction;
    handle->anchorMax.x = fraction;
  }
}

}  // namespace rw
