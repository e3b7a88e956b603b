/*
 * Runs the real Yard level and looks at its picture: enough colours, a readable health figure, and
 * darker corners when the vignette is on. One test needs no window and checks, for each stored
 * quality, which effects the player's camera has switched on. The stored quality is read while the
 * level starts, so it is set in the stage's preferences before LoadNow. Later changes go through
 * the start-up component's SetGraphicsQuality.
 */
#include <gtest/gtest.h>

#include <set>

#include "gl_fixture.h"
#include "platform/rendering.h"
#include "platform/ui.h"
#include "state/player_initilization.h"
#include "state/preference_keys.h"
#include "support/game_stage.h"

namespace rw {
namespace {

using testing::GameStage;
using testing::GlRenderTest;

class YardPicture : public GlRenderTest {};

TEST_F(YardPicture, MapAfterFiveSecondsIsColourfulWithTheHealthLabelDrawn) {
  GameStage stage(world->scene(), {kWidth, kHeight});
  UiPass canvases(world->scene());
  // The canvases are drawn as an overlay, so without this the frame would hold the 3D scene alone
  // and the health label would be missing.
  renderer->AddOverlay(canvases);
  ASSERT_FALSE(stage.loader->LoadNow("Yard").has_value());
  world->StepSeconds(5);
  DrawFrame();
  // `pixels` keeps the finished frame, so the checks below still see the HUD after its overlay is
  // gone.
  renderer->RemoveOverlay(canvases);

  std::set<int> colours;
  for (int y = 0; y < kHeight; y += 2) {
    for (int x = 0; x < kWidth; x += 2) {
      const Vector4 p = Pixel(x, y);
      // Each channel is cut to 16 steps and packed into one number, so slight shading does not
      // count as a new colour: (200, 100, 50) becomes 12 * 256 + 6 * 16 + 3 = 3171.
      colours.insert(int(p.r) / 16 * 256 + int(p.g) / 16 * 16 + int(p.b) / 16);
    }
  }
  EXPECT_GE(colours.size(), 24u) << "a blank or flat picture";

  SceneObject* label = world->scene().Find("Player/HUD/Playing/Health/Text");
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->GetComponent<Text>()->text, "100");
  // The label's rectangle is used directly as pixel coordinates, which works because the stage was
  // given the window's size.
  const Rect area = label->GetComponent<RectTransform>()->screenRect();
  int bright = 0;
  for (int y = int(area.min.y); y < int(area.max.y); ++y) {
    for (int x = int(area.min.x); x < int(area.max.x); ++x) {
      const Vector4 p = Pixel(x, y);
      if (p.r > 200 && p.g > 200 && p.b > 200) ++bright;
    }
  }
  EXPECT_GT(bright, 3) << "the health figure's white strokes";
}

struct EffectsCase {
  int level;
  bool colorGrading, bloom, ambientOcclusion, vignette;
};

// The profile's switches can be read without drawing, so this runs on machines with no display
// too.
TEST(YardEffects, StoredQualitySwitchesTheScreenEffectsOfThePlayersCamera) {
  for (const EffectsCase c :
       {EffectsCase{0, false, false, false, false}, EffectsCase{1, true, false, false, false},
        EffectsCase{2, true, true, false, true}, EffectsCase{3, true, true, true, true}}) {
    SCOPED_TRACE(c.level);
    testing::World world;
    GameStage stage(world.scene());
    // Must come before LoadNow; a value stored after the start-up has run would not reach this
    // camera.
    stage.preferences.SetInt(keys::kGraphicsQuality, c.level);
    ASSERT_FALSE(stage.loader->LoadNow("Yard").has_value());
    world.Step();
    const Camera* camera = Camera::main(world.scene());
    ASSERT_NE(camera, nullptr);
    const PostProcessProfile* profile = camera->postProcessProfile.get();
    ASSERT_NE(profile, nullptr) << "the player's camera draws with no screen effects";
    EXPECT_EQ(profile->colorGrading.enabled, c.colorGrading);
    EXPECT_EQ(profile->bloom.enabled, c.bloom);
    EXPECT_EQ(profile->ambientOcclusion.enabled, c.ambientOcclusion);
    EXPECT_EQ(profile->vignette.enabled, c.vignette);
    // The level start-up switches the very profile the camera draws with.
    const auto* startUp = world.scene().Find("LevelStartUp")->GetComponent<PlayerInitilization>();
    EXPECT_EQ(startUp->postProccessing.get(), profile);
  }
}

TEST_F(YardPicture, VignetteOfTheHigherLevelsDarkensTheCorners) {
  GameStage stage(world->scene(), {kWidth, kHeight});
  stage.preferences.SetInt(keys::kGraphicsQuality, 0);
  ASSERT_FALSE(stage.loader->LoadNow("Yard").has_value());
  world->Step(3);
  // Draws a fresh frame on each call and adds up three channels at four pixels, one near each
  // corner, so a single dark object in one corner weighs less.
  const auto cornerBrightness = [&] {
    DrawFrame();
    float sum = 0;
    for (int x : {2, kWidth - 3}) {
      for (int y : {2, kHeight - 3}) {
        const Vector4 p = Pixel(x, y);
        sum += p.r + p.g + p.b;
      }
    }
    return sum;
  };
  const float plain = cornerBrightness();
  // As the settings screen applies a level when it closes.
  world->scene().Find("LevelStartUp")->GetComponent<PlayerInitilization>()->SetGraphicsQuality(2);
  // Level 2 also turns on bloom and colour grading, so the test asks for a clear drop of 10
  // percent and no exact value.
  EXPECT_LT(cornerBrightness(), plain * 0.9f);
}

}  // namespace
}  // namespace rw
