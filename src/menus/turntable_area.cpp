/*
 * Passes a press, drag or release on this area to a RotateItem found under each child of `models`;
 * an unset `models` ignores the event, and a child without a RotateItem is skipped.
 */
#include "menus/turntable_area.h"

#include "menus/rotate_item.h"

namespace rw {

template <class Handler>
void TurntableArea::Forward(PointerEvent& event, Handler handler) {
  const Transform* holder = models.get();
  if (!holder) return;
  for (SceneObject* child : holder->children()) {
    if (RotateItem* item = child->GetComponentInChildren<RotateItem>()) (item->*handler)(event);
  }
}

void TurntableArea::OnPointerDown(PointerEvent& event) {
  Forward(event, &RotateItem::OnPointerDown);
}

void TurntableArea::OnDrag(PointerEvent& event) {
  Forward(event, &RotateItem::OnDrag);
}

void TurntableArea::OnPointerUp(PointerEvent& event) {
  Forward(event, &RotateItem::OnPointerUp);
}

}  // namespace rw
