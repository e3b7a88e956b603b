/*
 * Turns fills, image parts and text into screen-space quads for the painter, each clipped to the
 * screen. Text is decoded from UTF-8, broken into lines measured in the font's baked pixels, then
 * scaled and placed by its anchor. Textures and the font come from the pass's resources, which may
 * have no font to give.
 */
#include "platform/ui/ui_paint.h"

#include <cmath>
#include <string>
#include <vector>

#include "platform/rendering/material.h"
#include "platform/ui/font_atlas.h"

namespace rw {
namespace {

// Bad input never stops decoding: a byte that cannot start a sequence, or one cut short by the end
// of the text, yields U+FFFD and decoding resumes at the next byte.
std::u32string DecodeUtf8(std::string_view text) {
  std::u32string out;
  for (std::size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    const int extra = lead < 0x80           ? 0
                      : (lead >> 5) == 0x06 ? 1
                      : (lead >> 4) == 0x0E ? 2
                      : (lead >> 3) == 0x1E ? 3
                                            : -1;
    if (extra < 0 || i + std::size_t(extra) >= text.size()) {
      out.push_back(U'\uFFFD');
      ++i;
      continue;
    }
    // The mask keeps the lead byte's payload: 5, 4 or 3 bits for 1, 2 or 3 extra bytes. C3 A9
    // gives 3, then 3 * 64 + 0x29 = 0xE9.
    char32_t code = extra == 0 ? lead : lead & (0x3F >> extra);
    bool valid = true;
    for (int k = 1; k <= extra; ++k) {
      const auto next = static_cast<unsigned char>(text[i + std::size_t(k)]);
      valid &= (next & 0xC0) == 0x80;
      code = (code << 6) | (next & 0x3F);
    }
    out.push_back(valid ? code : U'\uFFFD');
    // After a broken sequence only the lead byte is skipped, so a valid character right behind it
    // is still read.
    i += valid ? std::size_t(extra) + 1 : 1;
  }
  return out;
}

struct Line {
  std::u32string text;
  float width = 0;  // baked pixels
};

float Advance(const FontAtlas& font, char32_t c) {
  const FontAtlas::Glyph* glyph = font.Find(c);
  return glyph ? glyph->advance : 0;
}

// Greedy word wrap: a line breaks at the last space that keeps it within `maxWidth`;
// a single word wider than that stands on its own line.
std::vector<Line> LayOut(const FontAtlas& font, const std::u32string& text, float maxWidth,
                         bool wrap) {
  // Starts with one line, so empty text still yields a line, and a trailing newline yields an
  // empty last one.
  std::vector<Line> lines(1);
  std::size_t lastSpace = std::u32string::npos;
  for (char32_t c : text) {
    if (c == U'\n') {
      lines.emplace_back();
      lastSpace = std::u32string::npos;
      continue;
    }
    Line& line = lines.back();
    const float advance = Advance(font, c);
    // A space never forces a break; it may hang past the edge. With advances of 1 and a width of
    // 4, "ab cd" overflows at "d": "ab" stays, the space is dropped, "c" moves down and "d" joins
    // it.
    if (wrap && c != U' ' && line.width + advance > maxWidth && lastSpace != std::u32string::npos) {
      Line next;
      next.text = line.text.substr(lastSpace + 1);
      line.text.resize(lastSpace);
      line.width = 0;
      for (char32_t kept : line.text) line.width += Advance(font, kept);
      for (char32_t moved : next.text) next.width += Advance(font, moved);
      lines.push_back(std::move(next));
      lastSpace = std::u32string::npos;
    }
    // Fetched again because the push above may have moved the vector's storage, and because the
    // character belongs on the new line after a break.
    Line& current = lines.back();
    if (c == U' ') lastSpace = current.text.size();
    current.text.push_back(c);
    current.width += advance;
  }
  return lines;
}

}  // namespace

void UiPaint::Fill(Rect area, Vector4 color) {
  FillImagePart(area, area, color, nullptr);
}

void UiPaint::FillImagePart(Rect area, Rect part, Vector4 color,
                            const std::shared_ptr<const Texture>& image) {
  if (color.a <= 0 || part.size().x <= 0 || part.size().y <= 0) return;
  const bool inAtlas = image && image->atlas;
  const UiPainter::TextureId texture =
      image ? resources_.TextureOf(inAtlas ? image->atlas : image) : 0;
  // The part's place within the area picks the same share of the image: the left half of the area
  // samples u from 0 to 0.5. For a sprite in an atlas spanning 0.25 to 0.75, that becomes 0.25 to
  // 0.5.
  Vector2 uvMin = (part.min - area.min) / area.size();
  Vector2 uvMax = (part.max - area.min) / area.size();
  if (inAtlas) {
    const Vector2 span = image->atlasMax - image->atlasMin;
    uvMin = image->atlasMin + uvMin * span;
    uvMax = image->atlasMin + uvMax * span;
  }
  painter_.Quad(part.min, part.max, color, texture, uvMin, uvMax, screen_.min, screen_.max);
}

void UiPaint::Text(std::string_view utf8, Rect area, float pixelSize, Vector4 color,
                   TextAnchor anchor, bool wrap) {
  if (pixelSize <= 0 || color.a <= 0) return;
  const FontAtlas* font = resources_.Font();
  if (!font) return;
  const float scale = pixelSize / FontAtlas::kBakedPixelSize;
  // Line widths are in baked pixels, so the area's width is converted to match: 200 pixels at
  // scale 0.5 allow 400.
  const std::vector<Line> lines = LayOut(*font, DecodeUtf8(utf8), area.size().x / scale, wrap);

  // Relies on the declaration order of TextAnchor: MiddleRight is 5, giving column 2 and row 1.
  const int column = static_cast<int>(anchor) % 3;  // left, centre, right
  const int row = static_cast<int>(anchor) / 3;     // upper, middle, lower
  const float lineHeight = font->lineHeight() * scale;
  const float blockHeight = lineHeight * float(lines.size());
  // Y points up, so the block hangs down from its top edge. Text taller than the area runs past
  // it, as only the screen clips.
  float top = row == 0   ? area.max.y
              : row == 1 ? area.center().y + blockHeight * 0.5f
                         : area.min.y + blockHeight;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const float width = lines[i].width * scale;
    float x = column == 0   ? area.min.x
              : column == 1 ? area.center().x - width * 0.5f
                            : area.max.x - width;
    // Whole pixels keep the glyphs sharp.
    x = std::round(x);
    const float baseline = std::round(top - font->ascent() * scale - lineHeight * float(i));
    for (char32_t c : lines[i].text) {
      const FontAtlas::Glyph* glyph = font->Find(c);
      // A character without a glyph takes no room, just as it counted for nothing in the layout.
      if (!glyph) continue;
      const Vector2 pen{x, baseline};
      // Glyphs without a width, such as a blank, draw nothing but still move the pen.
      if (glyph->max.x > glyph->min.x) {
        painter_.Quad(pen + glyph->min * scale, pen + glyph->max * scale, color, font->texture(),
                      glyph->uvMin, glyph->uvMax, screen_.min, screen_.max);
      }
      x += glyph->advance * scale;
    }
  }
}

}  // namespace rw
