#include "platform/ui/graphic.h"

namespace rw {

bool Graphic::HitsScreenPoint(Vector2 screenPoint) const {
  const RectTransform* rect = rectTransform();
  return rect && rect->screenRect().Contains(screenPoint);
}

}  // namespace rw
