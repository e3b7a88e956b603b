/*
 * Draws small scenes in a real GL window and judges the picture by a few pixels with wide
 * tolerances. A test fills the fixture's world, calls DrawFrame and then reads Pixel or stats(),
 * both of which describe the latest frame. A test that compares two states therefore saves its
 * first reading before it draws again. Scene objects and renderer settings are changed in place
 * between frames, with no reloading.
 */
#include <gtest/gtest.h>

#include "gl_fixture.h"

namespace rw::testing {
namespace {

using SceneDrawing = GlRenderTest;

// AddCamera looks straight at the origin, so the centre pixel (160, 120) shows whatever stands
// there.
constexpr int kCentreX = GlRenderTest::kWidth / 2;
constexpr int kCentreY = GlRenderTest::kHeight / 2;

TEST_F(SceneDrawing, LitBoxIsDrawnInItsColourOverTheBackground) {
  AddCamera();
  AddSun({0, 0, 0}, 1);  // shining along +z, straight onto the face the camera sees
  renderer->ambientColor = {0.2f, 0.2f, 0.2f, 1};
  AddBox({0, 0, 0}, {2, 2, 2}, MakeMaterial("Red", {0.8f, 0.1f, 0.1f, 1}));
  DrawFrame();

  // Red is about 0.8 * (1 + 0.2) * 255 = 245 and green about 0.1 * 1.2 * 255 = 31, so the limits
  // leave room for differences in shading.
  Vector4 box = Pixel(kCentreX, kCentreY);
  EXPECT_GT(box.r, 180) << "lit face: material colour times sun plus ambient";
  EXPECT_LT(box.g, 60);
  EXPECT_LT(box.b, 60);
  Vector4 corner = Pixel(5, 5);
  EXPECT_LT(corner.r, 20);
  EXPECT_GT(corner.b, 240) << "background colour";
}

// The lit white face saturates at 255. With the sun turned away, ambient alone gives about 0.2 *
// 255 = 51, which the limits 20 and 70 enclose: a black face fails as well as a lit one.
TEST_F(SceneDrawing, ShadedFaceIsDarkerThanLitFace) {
  AddCamera();
  Light& sun = AddSun({0, 0, 0});
  renderer->ambientColor = {0.2f, 0.2f, 0.2f, 1};
  AddBox({0, 0, 0}, {2, 2, 2}, MakeMaterial("White", {1, 1, 1, 1}));
  DrawFrame();
  float lit = Pixel(kCentreX, kCentreY).r;
  sun.object().transform.SetEulerAngles({0, 180, 0});  // now lighting the far face only
  DrawFrame();
  float shaded = Pixel(kCentreX, kCentreY).r;
  EXPECT_GT(lit, 230);
  EXPECT_LT(shaded, 70);
  EXPECT_GT(shaded, 20) << "ambient light still reaches it";
}

// The near face is at z = -1. The lamp at z = -2 is 1 away, inside its range of 3; at z = -20 it
// is 19 away, leaving ambient alone, about 0.1 * 255 = 25.
TEST_F(SceneDrawing, PointLightBrightensWhatIsInRangeOnly) {
  AddCamera();
  renderer->ambientColor = {0.1f, 0.1f, 0.1f, 1};
  AddBox({0, 0, 0}, {2, 2, 2}, MakeMaterial("White", {1, 1, 1, 1}));
  SceneObject& lamp = world->Create("Lamp");
  lamp.transform.localPosition = {0, 0, -2};
  Light& light = lamp.AddComponent<Light>();
  light.type = LightType::Point;
  light.range = 3;
  light.intensity = 2;
  DrawFrame();
  EXPECT_GT(Pixel(kCentreX, kCentreY).r, 150);
  lamp.transform.localPosition = {0, 0, -20};
  DrawFrame();
  EXPECT_LT(Pixel(kCentreX, kCentreY).r, 40);
}

// The limits are looser than in the lit box test, because the sun comes in at 30 degrees and the
// levels may shade a little differently.
TEST_F(SceneDrawing, EveryQualityLevelDrawsTheSameScene) {
  AddCamera();
  AddSun({30, 0, 0});
  AddBox({0, 0, 0}, {2, 2, 2}, MakeMaterial("Red", {0.9f, 0.1f, 0.1f, 1}));
  for (int level = 0; level < QualitySettings::kLevelCount; ++level) {
    SCOPED_TRACE(level);
    renderer->quality.SetQualityLevel(level);
    DrawFrame();
    Vector4 box = Pixel(kCentreX, kCentreY);
    EXPECT_GT(box.r, 120);
    EXPECT_LT(box.b, 60);
    EXPECT_GT(Pixel(5, 5).b, 240);
  }
}

// The same ground pixel is compared with itself at levels 1 and 4, so the result does not hang on
// absolute brightness. A second pixel, on open ground, shows that level 4 does not simply darken
// the whole picture.
TEST_F(SceneDrawing, ShadowsFallOnlyAtTheLevelsThatHaveThem) {
  Camera& camera = AddCamera();
  camera.transform().localPosition = {0, 6, -6};
  camera.transform().LookAt({0, 0, 0});
  AddSun({90, 0, 0});  // straight down
  SceneObject& ground = world->Create("Ground");
  ground.AddComponent<MeshFilter>().mesh = PlaneMesh();
  ground.AddComponent<MeshRenderer>().materials = {MakeMaterial("Ground", {1, 1, 1, 1})};
  AddBox({0, 2, 0}, {1.5f, 0.2f, 1.5f}, MakeMaterial("Slab", {1, 0, 0, 1}));
  // The slab reaches 0.75 from the centre. This point, at x = 1.2, is clear of its shadow; the
  // next, at (0.5, -0.6), is inside it. The line of sight to that one passes the slab's height at
  // about z = -2.4, in front of the slab, so the camera sees the ground there.
  Vector3 underSlab = camera.WorldToScreenPoint({1.2f, 0, 0});  // ground just outside...
  Vector3 shadow =
      camera.WorldToScreenPoint({0.5f, 0, -0.6f});  // ...and under it, unseen by the slab
  renderer->quality.SetQualityLevel(1);
  DrawFrame();
  // Green tells ground from slab: the white ground has it and the red slab has none, so a slab in
  // the way would show up as a dark reading at level 1 too.
  float unshadowed = Pixel(static_cast<int>(shadow.x), static_cast<int>(shadow.y)).g;
  renderer->quality.SetQualityLevel(4);
  DrawFrame();
  float shadowed = Pixel(static_cast<int>(shadow.x), static_cast<int>(shadow.y)).g;
  float open = Pixel(static_cast<int>(underSlab.x), static_cast<int>(underSlab.y)).g;
  EXPECT_LT(shadowed, unshadowed * 0.6f);
  EXPECT_GT(open, unshadowed * 0.9f);
}

TEST_F(SceneDrawing, HundredBoxFiguresWithAHudTakeFewDrawCalls) {
  AddCamera().transform().localPosition = {0, 10, -30};
  AddSun({45, 20, 0});
  MaterialRef skin = MakeMaterial("Skin", {0.4f, 0.6f, 0.4f, 1});
  MaterialRef clothes = MakeMaterial("Clothes", {0.3f, 0.3f, 0.5f, 1});
  for (int i = 0; i < 100; ++i) {
    // Ten columns from x = -9 to 9 and ten rows from z = 0 to 18, two units apart.
    Vector3 base{static_cast<float>(i % 10) * 2 - 9, 0, static_cast<float>(i / 10) * 2};
    for (int part = 0; part < 15; ++part) {
      AddBox(base + Vector3{0, 0.12f * part, 0}, {0.4f, 0.1f, 0.3f}, part % 2 ? skin : clothes);
    }
  }
  struct Hud : ScreenOverlay {
    void Paint(UiPainter& painter, int width, int height) override {
      Vector2 screen{static_cast<float>(width), static_cast<float>(height)};
      for (int i = 0; i < 40; ++i) {
        Vector2 at{static_cast<float>(i * 7), 10};
        painter.Quad(at, at + Vector2{6, 6}, {1, 1, 1, 1}, 0, {0, 0}, {1, 1}, {0, 0}, screen);
      }
    }
  } hud;
  renderer->AddOverlay(hud);
  renderer->quality.SetQualityLevel(4);
  DrawFrame();
  // 100 figures of 15 parts make 1500 instances. At most 300 draw calls means at least five
  // instances a call on average, HUD included, so drawing box by box fails.
  EXPECT_EQ(stats().meshInstances, 1500);
  EXPECT_LE(stats().drawCalls, 300);
  EXPECT_EQ(stats().uiQuads, 40);
  // The renderer belongs to the fixture and outlives the local `hud`, so the overlay comes off
  // before the test returns.
  renderer->RemoveOverlay(hud);
}

TEST_F(SceneDrawing, ParticlesAndTrailsShowUp) {
  AddCamera();
  SceneObject& sparks = world->Create("Sparks");
  ParticleSystem& system = sparks.AddComponent<ParticleSystem>();
  // One motionless particle of constant size and a long life stays on the centre pixel, whatever
  // time the frame takes.
  system.burstCount = 1;
  system.startSpeed = 0;
  system.startSize = 1;
  system.endSize = 1;
  system.startLifetime = 10;
  system.startColor = system.endColor = {1, 1, 0, 1};
  system.Play();
  SceneObject& line = world->Create("Line");
  LineRenderer& ribbon = line.AddComponent<LineRenderer>();
  ribbon.positions = {{-3, -1, 0}, {3, -1, 0}};
  ribbon.startWidth = ribbon.endWidth = 0.3f;
  ribbon.startColor = ribbon.endColor = {0, 1, 0, 1};
  DrawFrame();
  Vector4 sprite = Pixel(kCentreX, kCentreY);
  EXPECT_GT(sprite.r, 200);
  EXPECT_GT(sprite.g, 200);
  // The ribbon runs at y = -1, below the sprite's lower edge at -0.5, and x = 2 is well to its
  // side. Low red then proves the pixel is the green ribbon and not the yellow sprite.
  Vector3 onLine = Camera::main(world->scene())->WorldToScreenPoint({2, -1, 0});
  Vector4 green = Pixel(static_cast<int>(onLine.x), static_cast<int>(onLine.y));
  EXPECT_GT(green.g, 200);
  EXPECT_LT(green.r, 60);
}

}  // namespace
}  // namespace rw::testing
