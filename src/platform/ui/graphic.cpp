/*
 * Looks up the rectangle on the graphic's own object; without one, no screen point hits it.
 */
#include "platform/ui/graphic.h"

#include "platform/scene.h"

namespace rw {

RectTransform* Graphic::rectTransform() const {
  return GetComponent<RectTransform>();
}

bool Graphic::HitsScreenPoint(Vector2 screenPoint) const {
  const RectTransform* rect = rectTransform();
  return rect && rect->screenRect().Contains(screenPoint);
}

}  // namespace rw
