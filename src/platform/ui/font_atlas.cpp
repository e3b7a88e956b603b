/*
 * Bakes the glyphs of a TrueType font into one alpha texture and a table of their metrics. Load
 * reads the file, packs the glyphs into a top-down bitmap, turns their rectangles y-up to match
 * the flipped rows it uploads, and Find then looks glyphs up in the table. The destructor gives
 * the texture back through the stored painter reference, so the painter must outlive the atlas.
 */
#include "platform/ui/font_atlas.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <vector>

#include "platform/log.h"

#define STB_TRUETYPE_IMPLEMENTATION
#include "stb_truetype.h"

namespace rw {
namespace {

constexpr int kAtlasWidth = 1024;
constexpr int kAtlasHeight = 1024;

struct CodeRange {
  int first, count;
};
// ASCII, Latin-1, and the dashes, quotes, bullet and ellipsis of general punctuation.
constexpr CodeRange kRanges[] = {{32, 95}, {160, 96}, {0x2010, 0x18}};

}  // namespace

std::unique_ptr<FontAtlas> FontAtlas::Load(const std::string& path, UiPainter& painter) {
  std::ifstream file(path, std::ios::binary);
  std::vector<unsigned char> data{std::istreambuf_iterator<char>(file),
                                  std::istreambuf_iterator<char>()};
  stbtt_fontinfo info;
  // An unreadable file leaves `data` empty, so that is tested before stb reads from it. `info`
  // keeps pointing into `data`, which must stay alive until the last glyph query below.
  if (data.empty() ||
      !stbtt_InitFont(&info, data.data(), stbtt_GetFontOffsetForIndex(data.data(), 0))) {
    log::Error("ui: cannot read the font file " + path + "; text will not be drawn");
    return nullptr;
  }

  std::vector<unsigned char> pixels(std::size_t(kAtlasWidth) * kAtlasHeight);
  stbtt_pack_context pack;
  stbtt_PackBegin(&pack, pixels.data(), kAtlasWidth, kAtlasHeight, 0, 1, nullptr);
  // Glyphs take twice the texels on each axis, but their offsets and advances stay in baked
  // pixels.
  stbtt_PackSetOversampling(&pack, 2, 2);
  std::vector<std::vector<stbtt_packedchar>> packed;
  bool complete = true;
  for (const CodeRange& range : kRanges) {
    packed.emplace_back(std::size_t(range.count));
    // Accumulates instead of stopping, so one range that does not fit still leaves the others
    // packed and the atlas usable.
    complete &= stbtt_PackFontRange(&pack, data.data(), 0, kBakedPixelSize, range.first,
                                    range.count, packed.back().data()) != 0;
  }
  stbtt_PackEnd(&pack);
  if (!complete) log::Error("ui: some glyphs of " + path + " did not fit the atlas");

  std::unique_ptr<FontAtlas> atlas(new FontAtlas(painter));
  int ascent, descent, lineGap;
  stbtt_GetFontVMetrics(&info, &ascent, &descent, &lineGap);
  const float scale = stbtt_ScaleForPixelHeight(&info, kBakedPixelSize);
  atlas->ascent_ = float(ascent) * scale;
  atlas->descent_ = float(descent) * scale;
  atlas->lineGap_ = float(lineGap) * scale;

  const float w = kAtlasWidth, h = kAtlasHeight;
  for (std::size_t r = 0; r < std::size(kRanges); ++r) {
    for (int i = 0; i < kRanges[r].count; ++i) {
      const stbtt_packedchar& c = packed[r][std::size_t(i)];
      // The painter wants rows bottom-up, so texture rows are flipped below.
      const int codePoint = kRanges[r].first + i;
      // With y0 = 0 and y1 = 32, v runs from 992/1024 to 1. Offsets are y-down too, so yoff = -30
      // and yoff2 = 2 become max.y = 30 and min.y = -2.
      Glyph glyph{{c.x0 / w, (h - c.y1) / h},
                  {c.x1 / w, (h - c.y0) / h},
                  {c.xoff, -c.yoff2},
                  {c.xoff2, -c.yoff},
                  c.xadvance};
      // Blank glyphs (spaces) only advance the pen.
      if (stbtt_IsGlyphEmpty(&info, stbtt_FindGlyphIndex(&info, codePoint))) glyph.max = glyph.min;
      atlas->glyphs_[char32_t(codePoint)] = glyph;
    }
  }
  std::vector<unsigned char> flipped(pixels.size());
  for (int row = 0; row < kAtlasHeight; ++row) {
    std::copy_n(pixels.begin() + std::ptrdiff_t(row) * kAtlasWidth, kAtlasWidth,
                flipped.begin() + std::ptrdiff_t(kAtlasHeight - 1 - row) * kAtlasWidth);
  }
  atlas->texture_ = painter.CreateAlphaTexture(kAtlasWidth, kAtlasHeight, flipped);
  return atlas;
}

FontAtlas::~FontAtlas() {
  if (texture_) painter_.DestroyTexture(texture_);
}

const FontAtlas::Glyph* FontAtlas::Find(char32_t codePoint) const {
  if (auto found = glyphs_.find(codePoint); found != glyphs_.end()) return &found->second;
  if (auto fallback = glyphs_.find(U'?'); fallback != glyphs_.end()) return &fallback->second;
  return nullptr;
}

}  // namespace rw
