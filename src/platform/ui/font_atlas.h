#pragma once

// Glyphs of one TrueType font baked once into an alpha texture of the UI painter.

#include <memory>
#include <string>
#include <unordered_map>

#include "platform/math.h"
#include "platform/ui/ui_painter.h"

namespace rw {

class FontAtlas {
 public:
  /// Pixels per line (ascent to descent) the glyphs are baked at; text is scaled from it.
  static constexpr float kBakedPixelSize = 48;

  struct Glyph {
    Vector2 uvMin, uvMax;
    Vector2 min, max;   ///< baked pixels relative to the pen on the baseline, y up
    float advance = 0;  ///< baked pixels
  };

  /// Reads and bakes the font file into a texture of `painter` (Latin-1 coverage). Null,
  /// with an error line naming the file, when it cannot be read or parsed.
  static std::unique_ptr<FontAtlas> Load(const std::string& path, UiPainter& painter);
  ~FontAtlas();
  FontAtlas(const FontAtlas&) = delete;
  FontAtlas& operator=(const FontAtlas&) = delete;

  /// The glyph for a code point, falling back to '?'; null if even that is missing.
  const Glyph* Find(char32_t codePoint) const;
  float ascent() const { return ascent_; }    ///< baked pixels above the baseline
  float descent() const { return descent_; }  ///< baked pixels below it, negative
  float lineHeight() const { return ascent_ - descent_ + lineGap_; }
  UiPainter::TextureId texture() const { return texture_; }

 private:
  FontAtlas(UiPainter& painter) : painter_(painter) {}

  UiPainter& painter_;
  UiPainter::TextureId texture_ = 0;
  float ascent_ = 0, descent_ = 0, lineGap_ = 0;
  std::unordered_map<char32_t, Glyph> glyphs_;
};

}  // namespace rw
