#pragma once

#include <memory>
#include <string_view>

#include "platform/math.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_painter.h"

namespace rw {

class FontAtlas;
struct Texture;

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

/// The painter-side resources of a UI pass, made on first use.
class UiPaintResources {
 public:
  virtual ~UiPaintResources() = default;
  /// The glyph atlas, or null when no font could be loaded.
  virtual FontAtlas* Font() = 0;
  /// The painter's copy of an image; 0 (plain colour) for none or a malformed one.
  virtual UiPainter::TextureId TextureOf(const std::shared_ptr<const Texture>& image) = 0;
};

/// What a graphic draws with during one UI pass: screen-space quads and text.
class UiPaint {
 public:
  UiPaint(UiPainter& painter, UiPaintResources& resources, Vector2 screenSize)
      : painter_(painter), resources_(resources), screen_{{0, 0}, screenSize} {}

  /// A plain quad, pixels.
  void Fill(Rect area, Vector4 color);
  /// The `part` (pixels) of an image stretched over `area`, tinted by `color`; a plain
  /// quad when there is no image.
  void FillImagePart(Rect area, Rect part, Vector4 color,
                     const std::shared_ptr<const Texture>& image);
  /// Text laid out in `area` (pixels) at `pixelSize` (pixels per line of the font),
  /// wrapped at the area's width when `wrap` is set. Skipped when no font could be loaded.
  void Text(std::string_view utf8, Rect area, float pixelSize, Vector4 color, TextAnchor anchor,
            bool wrap);

 private:
  UiPainter& painter_;
  UiPaintResources& resources_;
  Rect screen_;
};

}  // namespace rw
