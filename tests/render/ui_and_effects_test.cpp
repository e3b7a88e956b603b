/*
 * Checks what is laid over or applied to the 3D picture: textured and clipped UI quads, a font
 * glyph, the camera's post-process effects, and writing the result as a PNG. UI tests hand a
 * painting callback to the renderer as an overlay, draw one frame and take the overlay off again.
 * Effect tests share a profile with the camera, so flipping a switch there takes effect at the
 * next DrawFrame. As each frame replaces `pixels`, comparisons keep a copy of the earlier picture
 * or reading.
 */
#include <gtest/gtest.h>

#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include <stb_truetype.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "gl_fixture.h"

namespace rw::testing {
namespace {

using UiAndEffects = GlRenderTest;

// The far corner of a clip rectangle that starts at (0, 0), so quads given it are not clipped
// inside the window.
Vector2 Screen() {
  return {static_cast<float>(GlRenderTest::kWidth), static_cast<float>(GlRenderTest::kHeight)};
}

// Paints through a callback, so each test says what its UI draws.
class PaintWith : public ScreenOverlay {
 public:
  // The callback runs when the frame is drawn, not here, so anything it captures by reference must
  // live until DrawFrame returns.
  explicit PaintWith(std::function<void(UiPainter&)> paint) : paint_(std::move(paint)) {}
  void Paint(UiPainter& painter, int, int) override { paint_(painter); }

 private:
  std::function<void(UiPainter&)> paint_;
};

// One coverage byte per pixel, width * height in all. A width of 0 means the font could not be
// loaded.
struct Glyph {
  std::vector<std::uint8_t> alpha;  // rows bottom-up
  int width = 0, height = 0;
};

// The letter at `pixelHeight`, rasterised from the game's font.
Glyph RasteriseGlyph(char letter, float pixelHeight) {
  // A missing file reads as an empty vector. That is tested before stb_truetype sees the data, and
  // the caller gets an empty glyph to fail on.
  std::ifstream file(ROTWALKER_FONT_PATH, std::ios::binary);
  std::vector<unsigned char> font((std::istreambuf_iterator<char>(file)), {});
  Glyph glyph;
  // stb_truetype keeps a pointer into the font data and does not copy it, so `font` has to stay
  // alive while `info` is used.
  stbtt_fontinfo info;
  if (font.empty() || !stbtt_InitFont(&info, font.data(), 0)) return glyph;
  int xoff = 0, yoff = 0;
  // A horizontal scale of 0 tells stb_truetype to use the vertical one, which keeps the letter's
  // proportions.
  unsigned char* bitmap =
      stbtt_GetCodepointBitmap(&info, 0, stbtt_ScaleForPixelHeight(&info, pixelHeight), letter,
                               &glyph.width, &glyph.height, &xoff, &yoff);
  // stb_truetype puts the top row first, while Pixel counts from the bottom. Copying the rows in
  // reverse, 2, 1, 0 for a height of 3, lets glyph and screen share the same y.
  for (int row = glyph.height - 1; row >= 0; --row) {
    glyph.alpha.insert(glyph.alpha.end(), bitmap + row * glyph.width,
                       bitmap + (row + 1) * glyph.width);
  }
  stbtt_FreeBitmap(bitmap, nullptr);
  return glyph;
}

TEST_F(UiAndEffects, ImageQuadShowsItsTextureTintedOverTheScene) {
  AddCamera();
  // 2x2: red, green along the bottom row; blue, white along the top.
  const std::vector<std::uint8_t> texels = {255, 0, 0,   255, 0,   255, 0,   255,
                                            0,   0, 255, 255, 255, 255, 255, 255};
  UiPainter& painter = renderer->painter();
  UiPainter::TextureId texture = painter.CreateTexture(2, 2, texels);
  // Id 0 is what the plain coloured quads below pass, so a texture with that id would not be told
  // apart from no texture.
  ASSERT_NE(texture, 0u);
  PaintWith image([&](UiPainter& p) {
    // The quad is 80 pixels square, so each texel covers 40. The samples lie 10 pixels in from the
    // corners, well away from the borders between texels where filtering would mix colours.
    p.Quad({100, 60}, {180, 140}, {1, 1, 1, 1}, texture, {0, 0}, {1, 1}, {0, 0}, Screen());
    // Half-transparent grey over the background, and a quad the clip rectangle hides.
    p.Quad({10, 10}, {40, 40}, {1, 1, 1, 0.5f}, 0, {0, 0}, {1, 1}, {0, 0}, Screen());
    // The clip rectangle ends at x = 260, leaving the strip from 250 to 260 of this quad: x = 255
    // is red and x = 280 is not.
    p.Quad({250, 10}, {300, 60}, {1, 0, 0, 1}, 0, {0, 0}, {1, 1}, {0, 0}, {260, 240});
  });
  renderer->AddOverlay(image);
  DrawFrame();
  renderer->RemoveOverlay(image);

  // All four channels, alpha included, must be within 40 of the expected value.
  auto near = [](Vector4 pixel, Vector4 expected) {
    return glm::all(glm::lessThan(glm::abs(pixel - expected), Vector4(40)));
  };
  EXPECT_TRUE(near(Pixel(110, 70), {255, 0, 0, 255})) << "bottom left texel";
  EXPECT_TRUE(near(Pixel(170, 70), {0, 255, 0, 255})) << "bottom right texel";
  EXPECT_TRUE(near(Pixel(110, 130), {0, 0, 255, 255})) << "top left texel";
  EXPECT_TRUE(near(Pixel(170, 130), {255, 255, 255, 255})) << "top right texel";
  Vector4 blended = Pixel(25, 25);
  // Half white over a background with almost no red gives about 128; its blue is already near 255
  // and stays there.
  EXPECT_NEAR(blended.r, 128, 20);
  EXPECT_NEAR(blended.b, 255, 20);
  EXPECT_GT(Pixel(255, 30).r, 200) << "inside the clip rectangle";
  EXPECT_LT(Pixel(280, 30).r, 30) << "clipped away";
  painter.DestroyTexture(texture);
}

TEST_F(UiAndEffects, TextGlyphFromTheFontCoversItsStrokesOnly) {
  // Black behind yellow text makes covered and uncovered pixels easy to tell apart.
  AddCamera().backgroundColor = {0, 0, 0, 1};
  Glyph glyph = RasteriseGlyph('H', 120);
  ASSERT_GT(glyph.width, 0) << "the font at " << ROTWALKER_FONT_PATH << " did not load";
  UiPainter::TextureId atlas =
      renderer->painter().CreateAlphaTexture(glyph.width, glyph.height, glyph.alpha);
  ASSERT_NE(atlas, 0u);
  const Vector2 origin{100, 60};
  PaintWith label([&](UiPainter& p) {
    // The quad has the bitmap's exact size and starts on a whole pixel, so one texel lands on one
    // screen pixel and the loop below can compare them one to one.
    p.Quad(origin, origin + Vector2(glyph.width, glyph.height), {1, 1, 0, 1}, atlas, {0, 0}, {1, 1},
           {0, 0}, Screen());
  });
  renderer->AddOverlay(label);
  DrawFrame();
  renderer->RemoveOverlay(label);

  // Every pixel of the label is the text colour where the glyph covers it, else background.
  int covered = 0, wrong = 0;
  for (int y = 0; y < glyph.height; ++y) {
    for (int x = 0; x < glyph.width; ++x) {
      std::uint8_t coverage = glyph.alpha[y * glyph.width + x];
      if (coverage != 0 && coverage != 255) continue;  // edges blend
      Vector4 pixel = Pixel(static_cast<int>(origin.x) + x, static_cast<int>(origin.y) + y);
      bool yellow = pixel.r > 200 && pixel.g > 200 && pixel.b < 50;
      bool black = pixel.r < 30 && pixel.g < 30 && pixel.b < 30;
      if (coverage == 255) ++covered;
      // Full coverage must be yellow and zero coverage black, so both missing strokes and stray
      // ink count as wrong.
      if (coverage == 255 ? !yellow : !black) ++wrong;
    }
  }
  // A blank bitmap on a black screen would have no wrong pixels, so a fair number of solid ones is
  // required as well.
  EXPECT_GT(covered, 500);
  EXPECT_EQ(wrong, 0);
  // The gap between the H's stems, above its bar, stays dark.
  EXPECT_LT(Pixel(static_cast<int>(origin.x) + glyph.width / 2,
                  static_cast<int>(origin.y) + glyph.height * 7 / 8)
                .r,
            30);
}

// A grey view with a small self-lit box and a profile whose effects start switched off, so the
// first frame of a test is its plain reference.
class ScreenEffects : public GlRenderTest {
 protected:
  void SetUp() override {
    GlRenderTest::SetUp();
    // A skip in the base SetUp returns from that function alone. Without this check the lines
    // below would go on to use a world and renderer that may not exist.
    if (IsSkipped()) return;
    Camera& camera = AddCamera();
    camera.backgroundColor = {0.3f, 0.3f, 0.3f, 1};
    profile = std::make_shared<PostProcessProfile>();
    camera.postProcessProfile = profile;
    // A small glowing box in the middle of a grey view.
    AddBox({0, 0, 0}, {0.6f, 0.6f, 0.6f}, MakeMaterial("Glow", {1, 1, 1, 1}, {1, 1, 1, 1}));
  }
  float Brightness(int x, int y) const {
    Vector4 p = Pixel(x, y);
    return (p.r + p.g + p.b) / 3;
  }
  std::shared_ptr<PostProcessProfile> profile;
};

TEST_F(ScreenEffects, BloomMakesBrightPixelsGlowIntoTheirSurroundings) {
  DrawFrame();
  // The box's edge is about 12 pixels from the centre, so 20 pixels out is plain background, and
  // extra brightness there can come from the bloom alone.
  const int besideX = kWidth / 2 + 20, y = kHeight / 2;
  float plain = Brightness(besideX, y);
  profile->bloom.enabled = true;
  profile->bloom.intensity = 1.5f;
  DrawFrame();
  float glowing = Brightness(besideX, y);
  EXPECT_GT(glowing, plain + 15);
  profile->bloom.enabled = false;
  DrawFrame();
  EXPECT_NEAR(Brightness(besideX, y), plain, 1) << "switching it off restores the picture";
}

TEST_F(ScreenEffects, VignetteDarkensTheCornersNotTheCentre) {
  DrawFrame();
  float corner = Brightness(2, 2), centre = Brightness(kWidth / 2, kHeight / 2);
  profile->vignette.enabled = true;
  DrawFrame();
  // The grey corner starts near 0.3 * 255 = 76 and has to lose more than a quarter, while the
  // centre may move by 2 at most.
  EXPECT_LT(Brightness(2, 2), corner * 0.75f);
  EXPECT_NEAR(Brightness(kWidth / 2, kHeight / 2), centre, 2);
}

TEST_F(ScreenEffects, ColourGradingAndAmbientOcclusionChangeThePicture) {
  // The box stands 0.4 m out of a wall: a crease for the occlusion to find.
  AddBox({0, 0, 0.2f}, {20, 20, 0.2f}, MakeMaterial("Wall", {1, 1, 1, 1}));
  AddSun({0, 0, 0}, 0.6f);
  DrawFrame();
  // A full copy, because the next DrawFrame overwrites `pixels`.
  std::vector<std::uint8_t> plain = pixels;
  profile->colorGrading.enabled = true;
  profile->colorGrading.saturation = 0;
  profile->colorGrading.tint = {1, 0.5f, 0.5f, 1};
  DrawFrame();
  // Zero saturation makes the wall grey, then the tint halves green and blue, so red ends up well
  // above green.
  Vector4 graded = Pixel(5, kHeight / 2);
  EXPECT_GT(graded.r, graded.g + 30) << "tinted red";
  profile->colorGrading.enabled = false;
  profile->ambientOcclusion.enabled = true;
  DrawFrame();
  EXPECT_NE(pixels, plain) << "occlusion darkens around the box's silhouette";
  profile->ambientOcclusion.enabled = false;
  DrawFrame();
  // Byte for byte equality: a switched-off effect must leave no trace, and an unchanged scene must
  // draw the same way twice.
  EXPECT_EQ(pixels, plain);
}

TEST_F(ScreenEffects, AmbientOcclusionLeavesNoOutlineOnTheBackgroundBehindAnObject) {
  // The box's front face is 0.8 to 2.3 m before the wall: no contact, no shadow from it.
  SceneObject& wall = AddBox({}, {20, 20, 0.2f}, MakeMaterial("Wall", {1, 1, 1, 1}));
  AddSun({0, 0, 0}, 0.6f);
  const float gaps[] = {0.8f, 1.3f, 2.3f};
  for (float gap : gaps) {
    SCOPED_TRACE(gap);
    // The wall is 0.2 thick, so its near face is at gap - 0.3, and the box's front face is at
    // -0.3. A gap of 0.8 puts the wall's centre at 0.6 and its face at 0.5, which is 0.8 behind
    // the box's front.
    wall.transform.localPosition = {0, 0, gap - 0.2f};
    profile->ambientOcclusion.enabled = false;
    DrawFrame();
    std::vector<std::uint8_t> plain = pixels;
    profile->ambientOcclusion.enabled = true;
    DrawFrame();
    // The box's right edge lies about 12 pixels right of the centre; look beyond it.
    int darkened = 0;
    // A patch of 44 columns by 9 rows on the wall, beside the box at mid height.
    for (int x = kWidth / 2 + 16; x < kWidth / 2 + 60; ++x) {
      for (int y = kHeight / 2 - 4; y <= kHeight / 2 + 4; ++y) {
        // Rows run from the bottom with four bytes to a pixel, so this is the index of the red
        // byte.
        const std::size_t at = (static_cast<std::size_t>(y) * kWidth + x) * 4;
        // A loss of up to 3 steps out of 255 is accepted as rounding. The sum is done in int, so
        // it does not wrap at 255.
        if (pixels[at] + 3 < plain[at]) ++darkened;
      }
    }
    EXPECT_EQ(darkened, 0);
  }
}

TEST_F(UiAndEffects, ScreenshotIsWrittenAsPng) {
  AddCamera();
  DrawFrame();
  std::string error;
  const std::string path =
      (std::filesystem::path(ROTWALKER_RENDER_PICTURES_DIR) / "screenshot.png").string();
  ASSERT_TRUE(WritePng(path, kWidth, kHeight, pixels, error)) << error;
  std::ifstream file(path, std::ios::binary);
  char signature[8] = {};
  file.read(signature, 8);
  // A PNG begins with one non-text byte followed by the letters "PNG", hence the offset of 1.
  EXPECT_EQ(std::string(signature + 1, 3), "PNG");
  // Writing into a missing folder must return false and name the path in the error.
  EXPECT_FALSE(WritePng("no/such/directory/shot.png", kWidth, kHeight, pixels, error));
  EXPECT_NE(error.find("no/such/directory"), std::string::npos);
}

}  // namespace
}  // namespace rw::testing
