#pragma once

#include <string>
#include <vector>

#include "platform/scene/ref.h"
#include "platform/ui/graphic.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_handlers.h"

namespace rw {

/// A choice of one option. A click opens the list of options below the control, drawn
/// over everything else; a click on an option chooses it and closes the list, and a
/// press anywhere else closes it without choosing. The control's own box is drawn by
/// another graphic on its object (an Image). Setting the value calls `onValueChanged`
/// only when it changes.
class Dropdown : public Graphic {
 public:
  std::vector<std::string> options;
  /// Shows the chosen option's text.
  Ref<Text> captionText;
  bool interactable = true;
  Vector4 listColor{0.95f, 0.95f, 0.95f, 1};
  Vector4 chosenColor{0.75f, 0.82f, 0.95f, 1};
  Vector4 optionTextColor{0.1f, 0.1f, 0.1f, 1};
  UiHandlers<int> onValueChanged;

  static void Describe(Schema<Dropdown>& s);

  /// Index into `options`, within [0, options.size() - 1] (0 when there are none).
  int value() const;
  void SetValue(int index);
  void SetValueWithoutNotify(int index);
  /// Writes the chosen option into the caption.
  void RefreshShownValue();

  bool expanded() const { return expanded_; }
  void Show();
  void Hide();
  /// The option under a screen point while the list is open, or -1.
  int OptionAt(Vector2 screenPoint) const;
  /// Where option `index` is drawn on the screen while the list is open, pixels.
  Rect OptionRect(int index) const;

  bool HitsScreenPoint(Vector2 screenPoint) const override;
  bool drawsOnTop() const override { return expanded_; }
  void Paint(UiPaint& paint) const override;

  void OnEnable() override { RefreshShownValue(); }
  void OnDisable() override { Hide(); }
  void OnPointerClick(PointerEvent& event) override;

 private:
  int Constrain(int index) const;

  int value_ = 0;
  bool expanded_ = false;
};

}  // namespace rw
