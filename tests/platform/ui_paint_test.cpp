/*
 * Checks what UiPass draws by giving it a painter that records quads and textures instead of
 * rendering them. Each test lays out elements in a UiWorld, runs one or more frames and compares
 * rectangles, colours, texture ids or summed areas. The recorder forgets its quads at the start of
 * each frame but keeps its texture counts, so uploads and releases can be followed over several
 * frames. The last test takes the other route and lets the headless renderer run the pass as an
 * overlay.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/log.h"
#include "ui_fixture.h"

namespace rw {
namespace {

using testing::UiWorld;

// Keeps the quads of the last UI pass.
class RecordingPainter final : public UiPainter {
 public:
  struct Drawn {
    Vector2 min, max;
    Vector4 color;
    TextureId texture;
    Vector2 uvMin, uvMax;
  };
  // Ids are counted up before use, so the first is 1 and 0 stays free to mean a quad without a
  // texture. Only these colour textures raise `created`; `destroyed` counts both sorts.
  TextureId CreateTexture(int, int, std::span<const std::uint8_t>) override {
    ++created;
    return ++last;
  }
  TextureId CreateAlphaTexture(int width, int height,
                               std::span<const std::uint8_t> alpha) override {
    // An alpha texture has one byte per pixel.
    EXPECT_EQ(alpha.size(), std::size_t(width) * std::size_t(height));
    // Remembered so that Glyphs can tell text from other quads. Only the latest id is kept, so
    // this relies on a pass using a single glyph atlas.
    alphaTexture = ++last;
    return alphaTexture;
  }
  void DestroyTexture(TextureId) override { ++destroyed; }
  void BeginUi(int, int) override { quads.clear(); }
  void Quad(Vector2 min, Vector2 max, Vector4 color, TextureId texture, Vector2 uvMin,
            Vector2 uvMax, Vector2, Vector2) override {
    quads.push_back({min, max, color, texture, uvMin, uvMax});
  }
  void EndUi() override {}

  std::vector<Drawn> Glyphs() const {
    std::vector<Drawn> glyphs;
    // The second condition is for frames without an atlas: alphaTexture is then 0 and would
    // otherwise match each untextured quad.
    std::copy_if(quads.begin(), quads.end(), std::back_inserter(glyphs),
                 [&](const Drawn& quad) { return quad.texture == alphaTexture && quad.texture; });
    return glyphs;
  }

  std::vector<Drawn> quads;
  TextureId last = 0, alphaTexture = 0;
  int created = 0, destroyed = 0;
};

// One UI frame, as the renderer runs its overlays.
void Draw(UiPass& pass, RecordingPainter& painter) {
  painter.BeginUi(1920, 1080);
  pass.Paint(painter, 1920, 1080);
  painter.EndUi();
}

// Overlapping quads count twice, so the area checks also catch shapes that are painted over
// themselves.
float Area(const std::vector<RecordingPainter::Drawn>& quads) {
  float area = 0;
  for (const auto& quad : quads) area += (quad.max.x - quad.min.x) * (quad.max.y - quad.min.y);
  return area;
}

TEST(UiPaint, DrawsInHierarchyOrderWithOpenListsLast) {
  UiWorld ui;
  Image& back = ui.Element("Back", {0, 0}, {500, 500});
  back.color = {1, 0, 0, 1};
  Dropdown& dropdown = back.object().AddComponent<Dropdown>();
  dropdown.options = {"A"};
  dropdown.listColor = {0, 0, 1, 1};
  dropdown.Show();
  // Added after the list was opened, and still expected before it, so the order comes from the
  // pass and not from the time of creation.
  ui.Element("Child", {0, 0}, {10, 10}, back.rectTransform()).color = {0, 1, 0, 1};
  ui.Element("Hidden", {0, 0}, {10, 10}).object().SetActive(false);
  ui.Element("Clear", {0, 0}, {10, 10}).color = {1, 1, 1, 0};

  // Declared before the pass so that it outlives it: a pass releases its textures through the
  // painter when it is destroyed.
  RecordingPainter painter;
  UiPass pass(ui.scene());
  Draw(pass, painter);
  std::vector<Vector4> colors;
  for (const auto& quad : painter.quads) {
    // Skips the glyphs of the option's label. The single option is the chosen one, so its row has
    // chosenColor; the inactive and the fully transparent element add nothing.
    if (quad.texture == 0) colors.push_back(quad.color);
  }
  EXPECT_EQ(colors, (std::vector<Vector4>{{1, 0, 0, 1}, {0, 1, 0, 1}, dropdown.chosenColor}));
}

TEST(UiPaint, LinearFillsDrawTheFilledShareFromTheirOrigin) {
  UiWorld ui;
  Image& bar = ui.Element("Bar", {100, 100}, {200, 40});
  bar.type = Image::Type::Filled;
  bar.fillAmount = 0.25f;
  RecordingPainter painter;
  UiPass pass(ui.scene());

  // The bar spans x 100 to 300 and y 100 to 140. A quarter of the width is 50, so the fill ends at
  // x = 150, or starts at 250 from the other end; vertically a quarter is 10, which ends at y =
  // 110.
  Draw(pass, painter);
  ASSERT_EQ(painter.quads.size(), 1u);
  EXPECT_EQ(painter.quads[0].min, Vector2(100, 100));
  EXPECT_EQ(painter.quads[0].max, Vector2(150, 140));

  bar.fillOrigin = 1;
  Draw(pass, painter);
  EXPECT_EQ(painter.quads[0].min, Vector2(250, 100));

  bar.fillMethod = FillMethod::Vertical;
  bar.fillOrigin = 0;
  Draw(pass, painter);
  EXPECT_EQ(painter.quads[0].max, Vector2(300, 110));

  bar.fillAmount = 0;
  Draw(pass, painter);
  // An empty fill gives no quad at all, not one of zero width.
  EXPECT_TRUE(painter.quads.empty());
}

TEST(UiPaint, RadialFillSweepsFromItsOriginInItsDirection) {
  // Without a picture the fill is a disc: a quarter of it is a quarter of pi r squared.
  constexpr float kQuarterDisc = 3.14159265f * 128 * 128 / 4;
  UiWorld ui;
  Image& ring = ui.Element("Ammo", {0, 0}, {256, 256});
  ring.type = Image::Type::Filled;
  ring.fillMethod = FillMethod::Radial360;
  ring.fillAmount = 0.5f;
  RecordingPainter painter;
  UiPass pass(ui.scene());

  Draw(pass, painter);  // clockwise from the bottom: the left half
  // The disc is built from rectangles, so its area is only approximate. The margin of 2048 is
  // still narrow enough to tell half a disc, about 25736, from half the square, 32768.
  EXPECT_NEAR(Area(painter.quads), 2 * kQuarterDisc, 256 * 8);
  for (const auto& quad : painter.quads) EXPECT_LE(quad.max.x, 128.0f);

  ring.fillClockwise = false;  // anticlockwise: the right half
  Draw(pass, painter);
  for (const auto& quad : painter.quads) EXPECT_GE(quad.min.x, 128.0f);

  ring.fillAmount = 0.25f;
  ring.fillOrigin = 2;  // from the top, anticlockwise: the upper left quarter
  Draw(pass, painter);
  EXPECT_NEAR(Area(painter.quads), kQuarterDisc, 256 * 8);
  for (const auto& quad : painter.quads) {
    EXPECT_LE(quad.max.x, 128.0f);
    EXPECT_GE(quad.min.y, 128.0f);
  }
}

TEST(UiPaint, FullRadialFillWithoutAPictureIsADiscNotASquare) {
  UiWorld ui;
  Image& ring = ui.Element("Ammo", {0, 0}, {256, 256});
  ring.type = Image::Type::Filled;
  ring.fillMethod = FillMethod::Radial360;
  ring.fillAmount = 1;
  RecordingPainter painter;
  UiPass pass(ui.scene());
  Draw(pass, painter);
  EXPECT_NEAR(Area(painter.quads), 3.14159265f * 128 * 128, 256 * 8);
  const auto coversCorner = [&](Vector2 corner) {
    for (const auto& quad : painter.quads) {
      if (Rect{quad.min, quad.max}.Contains(corner)) return true;
    }
    return false;
  };
  // Each point lies 118 units from the centre on both axes, about 167 away, and so outside the
  // radius of 128.
  for (Vector2 corner : {Vector2{10, 10}, Vector2{246, 10}, Vector2{10, 246}, Vector2{246, 246}}) {
    EXPECT_FALSE(coversCorner(corner)) << corner.x << ", " << corner.y;
  }
  // Shows that the helper can find a quad, without which the refusals above would prove little.
  EXPECT_TRUE(coversCorner({128, 128}));
}

TEST(UiPaint, TextDrawsOneGlyphPerVisibleCharacterAlignedInItsRectangle) {
  UiWorld ui;
  Text& label = ui.Element<Text>("Wave", {660, 440}, {600, 200});
  label.text = "WAVE 12";
  label.fontSize = 40;
  label.alignment = TextAnchor::MiddleCenter;
  RecordingPainter painter;
  {
    UiPass pass(ui.scene());
    Draw(pass, painter);
    std::vector<RecordingPainter::Drawn> glyphs = painter.Glyphs();
    // Seven characters, of which the space draws nothing. The second text has 4 + 3 + 3 + 5 = 15
    // letters in the same way.
    ASSERT_EQ(glyphs.size(), 6u);
    float left = glyphs.front().min.x, right = glyphs.back().max.x;
    EXPECT_NEAR((left + right) / 2, 960, 6);
    for (const auto& glyph : glyphs) EXPECT_NEAR((glyph.min.y + glyph.max.y) / 2, 540, 20);

    label.text = "HOLD OFF THE HORDE";
    // The pivot is the bottom-left corner, so narrowing keeps the left edge at 660 and the top at
    // 640, the limits tested below with one unit to spare.
    label.rectTransform()->sizeDelta = {200, 200};  // too narrow for one line
    label.alignment = TextAnchor::UpperLeft;
    Draw(pass, painter);
    glyphs = painter.Glyphs();
    ASSERT_EQ(glyphs.size(), 15u);
    float lowest = glyphs.front().min.y, highest = glyphs.front().max.y;
    for (const auto& glyph : glyphs) {
      EXPECT_GE(glyph.min.x, 659.0f);
      lowest = std::min(lowest, glyph.min.y);
      highest = std::max(highest, glyph.max.y);
    }
    EXPECT_LE(highest, 641.0f);
    EXPECT_GT(highest - lowest, 80.0f);  // more than one line
  }
  // Only true once the block has ended and the pass is gone, which is what the inner scope is for.
  EXPECT_EQ(painter.destroyed, 1);  // the atlas goes with the pass
}

TEST(UiPaint, MissingFontIsReportedOnceAndOnlyTextIsLeftOut) {
  UiWorld ui;
  ui.Element("Panel", {0, 0}, {100, 100});
  ui.Element<Text>("Label", {0, 0}, {100, 100}).text = "hi";
  // Has to exist before the pass is built and drawn, so that the message is caught whichever of
  // the two reports it.
  log::LogCapture capture;
  RecordingPainter painter;
  UiPass pass(ui.scene(), "/nonexistent/font.ttf");
  Draw(pass, painter);
  Draw(pass, painter);
  // The panel alone: the label is dropped while the rest of the frame is still drawn.
  EXPECT_EQ(painter.quads.size(), 1u);
  ASSERT_EQ(capture.lines().size(), 1u);
  EXPECT_NE(capture.lines()[0].text.find("/nonexistent/font.ttf"), std::string::npos);
}

TEST(UiPaint, SpritesUploadOnceSampleTheFilledPartAndGoWhenDropped) {
  UiWorld ui;
  Image& reward = ui.Element("Reward", {100, 100}, {200, 100});
  auto sprite = std::make_shared<Texture>();
  sprite->width = 2;
  sprite->height = 1;
  // Two pixels of four bytes each; the size has to match width and height for the texture to be
  // uploaded.
  sprite->rgba.assign(8, 255);
  reward.sprite = sprite;
  reward.type = Image::Type::Filled;
  reward.fillAmount = 0.5f;
  RecordingPainter painter;
  UiPass pass(ui.scene());

  Draw(pass, painter);
  Draw(pass, painter);
  EXPECT_EQ(painter.created, 1);
  ASSERT_EQ(painter.quads.size(), 1u);
  EXPECT_NE(painter.quads[0].texture, 0u);
  EXPECT_EQ(painter.quads[0].uvMin, Vector2(0, 0));
  // Half the fill samples half of the picture, so the sprite is cut off rather than squeezed.
  EXPECT_EQ(painter.quads[0].uvMax, Vector2(0.5f, 1));

  reward.sprite.reset();
  // Both owners must let go. The texture is then released during the next frame, which also shows
  // that the pass does not keep the sprite alive itself.
  sprite.reset();
  Draw(pass, painter);
  EXPECT_EQ(painter.destroyed, 1);
  EXPECT_EQ(painter.quads[0].texture, 0u);

  auto broken = std::make_shared<Texture>();
  broken->width = 4;  // no pixels
  broken->height = 4;
  reward.sprite = broken;
  // A 4x4 picture with no bytes is not uploaded, and the image is drawn as a plain quad instead.
  Draw(pass, painter);
  EXPECT_EQ(painter.created, 1);
  EXPECT_EQ(painter.quads[0].texture, 0u);
}

TEST(UiPaint, RunsAsAnOverlayOfTheHeadlessRenderer) {
  UiWorld ui;
  ui.Element("Crosshair", {955, 535}, {10, 10}).color = {1, 1, 1, 0.8f};
  Renderer& renderer = Renderer::Of(ui.scene());
  UiPass pass(ui.scene());
  renderer.AddOverlay(pass);
  ui.world.Step();
  // An unchecked cast, valid only while the scene's renderer runs on the null backend.
  auto& backend = static_cast<NullBackend&>(renderer.backend());
  ASSERT_EQ(backend.uiQuads().size(), 1u);
  EXPECT_EQ(backend.uiQuads()[0].min, Vector2(955, 535));
  // The pass is destroyed before the world that holds the renderer, so it has to be taken off the
  // overlays first.
  renderer.RemoveOverlay(pass);
}

}  // namespace
}  // namespace rw
