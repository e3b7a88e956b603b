/*
 * Keeps a chosen index within the options, shows it in a caption and runs the list that opens
 * below. The index is clamped when written and again when read, since the public options may
 * shrink in between. Hit testing and painting both take their rows from OptionRect, so what is
 * drawn is what can be clicked.
 */
#include "platform/ui/dropdown.h"

#include <algorithm>

#include "platform/scene.h"
#include "platform/ui/ui_paint.h"

namespace rw {

int Dropdown::Constrain(int index) const {
  if (options.empty()) return 0;
  return std::clamp(index, 0, static_cast<int>(options.size()) - 1);
}

int Dropdown::value() const {
  return Constrain(value_);
}

void Dropdown::SetValue(int index) {
  // Both sides are compared after clamping: with three options and 2 chosen, SetValue(9) stays at
  // 2 and calls nobody.
  const int before = value();
  SetValueWithoutNotify(index);
  if (value() != before) onValueChanged.Invoke(value());
}

void Dropdown::SetValueWithoutNotify(int index) {
  value_ = Constrain(index);
  RefreshShownValue();
}

void Dropdown::RefreshShownValue() {
  Text* caption = captionText.get();
  if (!caption) return;
  caption->text = options.empty() ? std::string() : options[std::size_t(value())];
}

void Dropdown::Show() {
  if (interactable && !options.empty()) expanded_ = true;
}

void Dropdown::Hide() {
  expanded_ = false;
}

Rect Dropdown::OptionRect(int index) const {
  const RectTransform* rect = rectTransform();
  if (!rect) return {};
  // Options stack below the control, each as tall as the control itself.
  const Rect box = rect->screenRect();
  const float height = box.size().y;
  // Rows go down as y decreases: for a box from y 100 to 140, option 0 spans 60 to 100 and option
  // 1 spans 20 to 60.
  const float top = box.min.y - height * float(index);
  return {{box.min.x, top - height}, {box.max.x, top}};
}

int Dropdown::OptionAt(Vector2 screenPoint) const {
  if (!expanded_) return -1;
  for (int i = 0; i < static_cast<int>(options.size()); ++i) {
    if (OptionRect(i).Contains(screenPoint)) return i;
  }
  return -1;
}

bool Dropdown::HitsScreenPoint(Vector2 screenPoint) const {
  // Open rows lie outside the control's own box, so without the second test raycasts would miss
  // them.
  return Graphic::HitsScreenPoint(screenPoint) || OptionAt(screenPoint) >= 0;
}

void Dropdown::Paint(UiPaint& paint) const {
  if (!expanded_) return;
  const Text* caption = captionText.get();
  for (int i = 0; i < static_cast<int>(options.size()); ++i) {
    const Rect row = OptionRect(i);
    paint.Fill(row, (i == value() ? chosenColor : listColor) * tint);
    const float textSize = caption && caption->rectTransform()
                               ? caption->fontSize * caption->rectTransform()->screenScale().y
                               : row.size().y * 0.6f;
    const float inset = row.size().y * 0.2f;
    paint.Text(options[std::size_t(i)],
               {{row.min.x + inset, row.min.y}, {row.max.x - inset, row.max.y}}, textSize,
               optionTextColor, TextAnchor::MiddleLeft, false);
  }
}

void Dropdown::OnPointerClick(PointerEvent& event) {
  if (!expanded_) {
    Show();
    return;
  }
  // Looked up before hiding, because OptionAt returns -1 once the list is closed.
  const int chosen = OptionAt(event.position);
  Hide();
  if (chosen >= 0) SetValue(chosen);
}

}  // namespace rw
