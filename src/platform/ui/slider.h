#pragma once

#include "platform/scene/component.h"
#include "platform/scene/ref.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_handlers.h"

namespace rw {

/// A left-to-right slider. Its value stays within [minValue, maxValue] (whole numbers
/// when asked, halves to even). Setting it calls `onValueChanged` only when the value
/// actually changes; pressing or dragging along the slider's rectangle sets it too.
class Slider : public Component {
 public:
  /// Stretched from the left edge to the value.
  Ref<RectTransform> fillRect;
  /// Placed at the value.
  Ref<RectTransform> handleRect;
  float minValue = 0;
  float maxValue = 1;
  bool wholeNumbers = false;
  /// When > 0 (and not whole numbers), values snap to multiples of it, halves to even.
  float step = 0;
  bool interactable = true;
  UiHandlers<float> onValueChanged;

  static void Describe(Schema<Slider>& s);

  float value() const { return Constrain(value_); }
  void SetValue(float value);
  void SetValueWithoutNotify(float value);
  /// 0 at minValue, 1 at maxValue.
  float normalizedValue() const;
  void SetNormalizedValue(float fraction);

  void OnEnable() override { UpdateVisuals(); }
  void OnPointerDown(PointerEvent& event) override;
  void OnDrag(PointerEvent& event) override;

 private:
  float Constrain(float value) const;
  void FollowPointer(const PointerEvent& event);
  void UpdateVisuals();

  float value_ = 0;
};

}  // namespace rw
