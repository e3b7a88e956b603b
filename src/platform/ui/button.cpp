/*
 * Tracks which pointers press and hover a button and turns clicks into onClick. The pointer events
 * only edit two id lists; LateTick reads them along with interactable and picks the tint.
 */
#include "platform/ui/button.h"

#include <algorithm>

#include "platform/scene.h"

namespace rw {
namespace {

// Only a finger or the primary mouse button presses a button.
bool Presses(const PointerEvent& event) {
  return event.pointerId >= -1;
}

void Add(std::vector<int>& ids, int id) {
  if (std::find(ids.begin(), ids.end(), id) == ids.end()) ids.push_back(id);
}

}  // namespace

void Button::OnPointerDown(PointerEvent& event) {
  if (Presses(event)) Add(pressingPointers_, event.pointerId);
}

void Button::OnPointerUp(PointerEvent& event) {
  // No Presses check is needed: an id that was never added is simply not found.
  std::erase(pressingPointers_, event.pointerId);
}

void Button::OnPointerClick(PointerEvent& event) {
  if (!interactable || !Presses(event)) return;
  event.used = true;
  onClick.Invoke();
}

void Button::OnPointerEnter(PointerEvent& event) {
  Add(hoveringPointers_, event.pointerId);
}

void Button::OnPointerExit(PointerEvent& event) {
  std::erase(hoveringPointers_, event.pointerId);
}

void Button::OnDisable() {
  // Execute skips disabled components, so a later up or exit would not arrive and the old ids
  // would leave the button looking pressed once enabled again.
  pressingPointers_.clear();
  hoveringPointers_.clear();
  if (Graphic* graphic = targetGraphic ? targetGraphic.get() : GetComponent<Graphic>()) {
    graphic->tint = normalColor;
  }
}

void Button::LateTick() {
  Graphic* graphic = targetGraphic ? targetGraphic.get() : GetComponent<Graphic>();
  if (!graphic) return;
  // The first match wins, so a pointer held down shows the pressed colour even while hovering.
  graphic->tint = !interactable                ? disabledColor
                  : pressed()                  ? pressedColor
                  : !hoveringPointers_.empty() ? highlightedColor
                                               : normalColor;
}

}  // namespace rw
