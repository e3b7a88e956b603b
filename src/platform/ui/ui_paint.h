#pragma once

#include <string_view>

#include "platform/math.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_painter.h"

namespace rw {

class FontAtlas;

enum class TextAnchor {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight,
};

/// What a graphic draws with during one UI pass: screen-space quads and text.
class UiPaint {
 public:
  UiPaint(UiPainter& painter, FontAtlas* font, Vector2 screenSize)
      : painter_(painter), font_(font), screen_{{0, 0}, screenSize} {}

  /// A plain quad, pixels.
  void Fill(Rect area, Vector4 color) { Fill(area, color, screen_); }
  void Fill(Rect area, Vector4 color, Rect clip);
  /// Text laid out in `area` (pixels) at `pixelSize` (pixels per line of the font),
  /// wrapped at the area's width when `wrap` is set. Skipped when no font could be loaded.
  void Text(std::string_view utf8, Rect area, float pixelSize, Vector4 color, TextAnchor anchor,
            bool wrap);

 private:
  UiPainter& painter_;
  FontAtlas* font_;
  Rect screen_;
};

}  // namespace rw
