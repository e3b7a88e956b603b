#pragma once

#include <vector>

#include "platform/scene/ref.h"
#include "platform/ui/graphic.h"
#include "platform/ui/ui_handlers.h"

namespace rw {

/// A pressable control: a click (press and release over it, by a finger or the left mouse
/// button) calls `onClick` while it is interactable. Its graphic is tinted for the
/// highlighted, pressed and disabled states.
class Button : public Component {
 public:
  bool interactable = true;
  /// Tinted for the states; the object's own graphic when unset.
  Ref<Graphic> targetGraphic;
  Vector4 normalColor{1, 1, 1, 1};
  Vector4 highlightedColor{0.96f, 0.96f, 0.96f, 1};
  Vector4 pressedColor{0.78f, 0.78f, 0.78f, 1};
  Vector4 disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
  UiHandlers<> onClick;

  static void Describe(Schema<Button>& s);

  bool pressed() const { return !pressingPointers_.empty(); }

  void OnPointerDown(PointerEvent& event) override;
  void OnPointerUp(PointerEvent& event) override;
  void OnPointerClick(PointerEvent& event) override;
  void OnPointerEnter(PointerEvent& event) override;
  void OnPointerExit(PointerEvent& event) override;
  void OnDisable() override;
  void LateTick() override;

 private:
  std::vector<int> pressingPointers_;
  std::vector<int> hoveringPointers_;
};

}  // namespace rw
