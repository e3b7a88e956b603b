#pragma once

#include <cstdint>
#include <span>

#include "platform/math.h"

namespace rw {

/// What the UI toolkit needs from a renderer to draw itself: textures and screen-space
/// quads, painted in submission order over the 3D view. Pixels, origin bottom-left.
class UiPainter {
 public:
  using TextureId = std::uint32_t;  ///< 0 is "no texture": a plain coloured quad
  virtual ~UiPainter() = default;

  /// An RGBA8 texture of `width` x `height`, rows bottom-up; `pixels` holds width*height*4 bytes.
  virtual TextureId CreateTexture(int width, int height, std::span<const std::uint8_t> pixels) = 0;
  /// A single-channel (alpha) texture, for glyph atlases.
  virtual TextureId CreateAlphaTexture(int width, int height,
                                       std::span<const std::uint8_t> alpha) = 0;
  virtual void DestroyTexture(TextureId texture) = 0;

  /// Begins the UI pass of one frame at the current screen size.
  virtual void BeginUi(int screenWidth, int screenHeight) = 0;
  /// A quad from `min` to `max`, tinted by `color`, sampling `uvMin`-`uvMax` of
  /// `texture`. `clipMin`-`clipMax` restricts drawing (mask); pass the whole screen for none.
  virtual void Quad(Vector2 min, Vector2 max, Vector4 color, TextureId texture, Vector2 uvMin,
                    Vector2 uvMax, Vector2 clipMin, Vector2 clipMax) = 0;
  virtual void EndUi() = 0;
};

}  // namespace rw
