/*
 * Draws a label by passing its string to the UI paint, with the font size turned into pixels by
 * the rectangle's vertical screen scale.
 */
#include "platform/ui/text.h"

namespace rw {

void Text::Paint(UiPaint& paint) const {
  const RectTransform* rect = rectTransform();
  if (!rect || text.empty()) return;
  paint.Text(text, rect->screenRect(), fontSize * rect->screenScale().y, color * tint, alignment,
             wrap);
}

}  // namespace rw
