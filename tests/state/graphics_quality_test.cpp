/*
 * Checks the rules that turn stored numbers into settings, with no level loaded and no window.
 * ApplyGraphicsQuality writes to the profile, quality settings and lights object it is given, and
 * returns whether the level was valid; FiringSchemeFor returns plain flags. The last test presses
 * the settings button twice and counts how often its menu is built.
 */
#include <gtest/gtest.h>

#include "platform/rendering/post_process.h"
#include "platform/rendering/quality.h"
#include "state/enable_graphics_menu.h"
#include "state/firing_scheme.h"
#include "state/graphics_quality.h"
#include "support/world.h"

namespace rw {
namespace {

// The four switches as one value, so a test compares them together and a wrong extra effect fails
// as surely as a missing one. The order is the one used in the tables below.
struct Effects {
  bool colorGrading, bloom, ambientOcclusion, vignette;
  friend bool operator==(const Effects&, const Effects&) = default;
};
Effects EffectsOf(const PostProcessProfile& profile) {
  return {profile.colorGrading.enabled, profile.bloom.enabled, profile.ambientOcclusion.enabled,
          profile.vignette.enabled};
}

// The engine level is the stored level plus one, so stored 3 gives engine level 4. Passing null
// for the lights is allowed.
TEST(GraphicsQualityTest, EachLevelPicksAnEngineLevelAndFourEffects) {
  const struct {
    int level, engineLevel;
    Effects effects;
  } table[] = {{0, 1, {false, false, false, false}},
               {1, 2, {true, false, false, false}},
               {2, 3, {true, true, false, true}},
               {3, 4, {true, true, true, true}}};
  for (const auto& row : table) {
    PostProcessProfile profile;
    profile.grain.enabled = true;  // not the quality's to switch
    QualitySettings quality;
    EXPECT_TRUE(ApplyGraphicsQuality(row.level, &profile, quality, nullptr));
    EXPECT_EQ(quality.GetQualityLevel(), row.engineLevel) << row.level;
    EXPECT_EQ(EffectsOf(profile), row.effects) << row.level;
    EXPECT_TRUE(profile.grain.enabled);
  }
}

// Both calls work on the same profile. Ambient occlusion, bloom and vignette, left on by level 3,
// must be switched off again by level 1, which fails if a level merely adds its own effects.
TEST(GraphicsQualityTest, LoweringTheLevelTurnsEffectsOffAgain) {
  PostProcessProfile profile;
  QualitySettings quality;
  ApplyGraphicsQuality(3, &profile, quality, nullptr);
  ApplyGraphicsQuality(1, &profile, quality, nullptr);
  EXPECT_EQ(EffectsOf(profile), (Effects{true, false, false, false}));
  EXPECT_EQ(quality.GetQualityLevel(), 2);
}

TEST(GraphicsQualityTest, LevelOutsideTheTableChangesNothing) {
  // -1 and 4 lie just outside the valid range 0 to 3.
  for (int level : {-1, 4, 100}) {
    PostProcessProfile profile;
    // Bloom starts on, so a rejected level that cleared the switches or applied a default would be
    // noticed.
    profile.bloom.enabled = true;
    QualitySettings quality;
    const int before = quality.GetQualityLevel();
    EXPECT_FALSE(ApplyGraphicsQuality(level, &profile, quality, nullptr));
    EXPECT_EQ(quality.GetQualityLevel(), before);
    EXPECT_EQ(EffectsOf(profile), (Effects{false, true, false, false}));
  }
}

TEST(GraphicsQualityTest, LightsAreSwitchedOnAndNeverOff) {
  testing::World world;
  SceneObject& lights = world.Create("Lights");
  lights.SetActive(false);
  QualitySettings quality;
  // A null profile is accepted, and the lights still come on even at the lowest level.
  ApplyGraphicsQuality(0, nullptr, quality, &lights);
  EXPECT_TRUE(lights.activeSelf());
  // 5 is outside the table, and lights already on stay on.
  ApplyGraphicsQuality(5, nullptr, quality, &lights);
  EXPECT_TRUE(lights.activeSelf());
}

// Scheme 1 is automatic and hides the fire joystick; scheme 2 is semi-automatic and keeps it. Any
// other number tested, negative ones included, sets no flag, which leaves manual fire.
TEST(FiringSchemeTest, StoredSchemeSetsTheFlagsAndTheFireJoystick) {
  const struct {
    int stored;
    bool automatic, semiAutomatic, hidden;
  } table[] = {{0, false, false, false},
               {1, true, false, true},
               {2, false, true, false},
               {3, false, false, false},
               {-1, false, false, false}};
  for (const auto& row : table) {
    const FiringScheme scheme = FiringSchemeFor(row.stored);
    EXPECT_EQ(scheme.automaticShoot, row.automatic) << row.stored;
    EXPECT_EQ(scheme.semiAutomaticShoot, row.semiAutomatic) << row.stored;
    EXPECT_EQ(scheme.hideFireJoystick, row.hidden) << row.stored;
  }
}

TEST(EnableGraphicsMenuTest, FirstPressCreatesTheScreenLaterPressesShowItAgain) {
  testing::World world;
  int copies = 0;
  auto& button = world.CreateWith<EnableGraphicsMenu>("SettingsButton");
  // The builder runs once for each copy made, so `copies` shows whether a press built a new menu
  // or reused the old one.
  button.graphicsMenuPrefab =
      TemplateRef::FromBuilder("SettingsMenu", [&copies](SceneObject&) { ++copies; });
  button.EnableGraphics();
  ASSERT_NE(button.graphicsMenu.get(), nullptr);
  EXPECT_FALSE(button.firstEnable);
  EXPECT_EQ(button.graphicsMenu->transform.position(), Vector3(0, 0, 0));
  // Closing deactivates the menu without destroying it, so the second press has the same object to
  // show again.
  button.graphicsMenu->SetActive(false);  // closed
  button.EnableGraphics();
  EXPECT_EQ(copies, 1);
  EXPECT_TRUE(button.graphicsMenu->activeSelf());
}

}  // namespace
}  // namespace rw
