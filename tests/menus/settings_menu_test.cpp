/*
 * Drives the settings screen with scripted taps, once inside a level and once from the menu, and
 * checks what it stores and what it applies. A shared helper turns slider values and dropdown
 * options into screen positions, and the fixtures supply the scene, the input and a way to step
 * the world. Choices pass through the store to the player, the renderer and the level's displays,
 * some as soon as they are made and others when the screen closes. The tests therefore check both
 * before and after the done button, and a test has to open the screen before it uses the helper.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "controls/rigidbody_first_person_controller.h"
#include "menus/settings_menu.h"
#include "platform/input/scripted_input.h"
#include "platform/rendering.h"
#include "platform/rendering/render_assets.h"
#include "platform/ui.h"
#include "player/player.h"
#include "state/enable_graphics_menu.h"
#include "state/preference_keys.h"
#include "support/shipped_menu.h"
#include "support/shipped_yard.h"
#include "waves/adaptive_zombie_spawner_manager.h"
#include "waves/zombie_spawner_manager.h"
#include "weapons/player_shoot.h"

namespace rw {
namespace {

using testing::ShippedMenu;
using testing::ShippedYard;

// Works on UI objects alone, since it reads their RectTransform.
Vector2 CentreOf(const SceneObject& object) {
  return object.GetComponent<RectTransform>()->screenRect().center();
}

/// Scripted taps on the settings screen, wherever it was created.
class SettingsControls {
 public:
  // Stepping is passed in as a function because the level and the menu fixtures advance their
  // worlds through different objects.
  SettingsControls(Scene& scene, ScriptedInput& input, std::function<void(int)> step)
      : scene_(scene), input_(input), step_(std::move(step)) {}

  SceneObject& Object(std::string_view path) {
    SceneObject* found = scene_.Find(std::string(root) + "/" + std::string(path));
    if (!found) ADD_FAILURE() << "no settings object " << path;
    return *found;
  }

  // The tap is scheduled in unscaled time, as the open screen slows game time to 5 %. It is held
  // for 0.05 seconds, and six steps at 60 frames a second cover 0.1, so press and release are both
  // handled before this returns.
  void TapAt(Vector2 point) {
    input_.Tap(0, point, scene_.time().unscaledTime, 0.05);
    step_(6);
  }
  void Press(std::string_view path) { TapAt(CentreOf(Object(path))); }
  /// Taps the slider where `value` lies.
  void Slide(std::string_view path, float value) {
    const Slider& slider = *Object(path).GetComponent<Slider>();
    const Rect box = Object(path).GetComponent<RectTransform>()->screenRect();
    // The share of the range becomes the share of the width: on a slider from 0 to 100, the value
    // 37 lies at 0.37 of the box, counted from its left edge. The slider's range must not be
    // empty.
    const float fraction = (value - slider.minValue) / (slider.maxValue - slider.minValue);
    TapAt({box.min.x + box.size().x * fraction, box.center().y});
  }
  /// Opens the dropdown and taps its option `index`.
  void Choose(std::string_view path, int index) {
    Press(path);
    const Rect box = Object(path).GetComponent<RectTransform>()->screenRect();
    // The options hang below the closed box, each as tall as the box, and y grows upwards. Option
    // 0 is hit half a height below the bottom edge and option 2 two and a half heights below it.
    TapAt({box.center().x, box.min.y - box.size().y * (float(index) + 0.5f)});
  }
  std::string Label(std::string_view path) { return Object(path).GetComponent<Text>()->text; }

  // Path that the helper puts before each name. It can be changed because the menu creates the
  // screen under its own object and not at the scene's root.
  std::string root = "Settings/Panel";

 private:
  Scene& scene_;
  ScriptedInput& input_;
  std::function<void(int)> step_;
};

class LevelSettings : public ::testing::Test {
 protected:
  // One step lets the level's objects start before a test taps on them.
  LevelSettings() { yard.Step(); }

  void Open() {
    yard.input().Tap(0, yard.Centre("Playing/SettingsButton"), yard.now(), 0.05);
    yard.Step(6);
  }
  // Null until the first press has created the screen. It is looked up anew on each call, so a
  // test can tell whether a second one was made.
  SettingsMenu* Screen() {
    SceneObject* found = yard.world.scene().Find("Settings");
    return found ? found->GetComponent<SettingsMenu>() : nullptr;
  }
  bool HudShown() { return yard.player().GetComponent<Player>()->playerCanvas->enabled; }
  bool SpawnerDisplayShown() {
    return yard.world.scene()
        .FindWithTag("ZombieSpawnerManager")
        ->GetComponent<ZombieSpawnerManager>()
        ->zombieSpawnerCanvas->enabled;
  }

  ShippedYard yard;
  // Declared after the yard because it keeps references to the yard's scene and input.
  SettingsControls controls{yard.world.scene(), yard.input(), [this](int n) { yard.Step(n); }};
};

// The values shown come from the first-run store: a look sensitivity of 0.25 appears as 25, while
// the aim sensitivity appears as it is stored. Both the player's canvas and the wave display must
// be off while the screen is open.
TEST_F(LevelSettings, AFreshStoreOpensAtTheFirstRunValuesWithTheLevelSlowedAndItsControlsHidden) {
  EXPECT_EQ(Screen(), nullptr) << "created on the first press";
  Open();
  SettingsMenu* screen = Screen();
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(screen->targetFpsSlider->value(), 60);
  EXPECT_EQ(controls.Label("FpsText"), "FPS: 60");
  EXPECT_EQ(screen->sensitivitySlider->value(), 25);
  EXPECT_EQ(controls.Label("SensitivityText"), "25");
  EXPECT_EQ(screen->aimSensitivitySlider->value(), 0.75f);
  EXPECT_EQ(controls.Label("AimSensitivityText"), "0.75");
  EXPECT_EQ(screen->graphicsQualityDropdown->value(), 2);
  EXPECT_EQ(screen->controlSchemeDropdown->value(), 0);
  EXPECT_EQ(screen->dailyRemindersDropdown->value(), 0);
  EXPECT_FLOAT_EQ(yard.world.time().timeScale, 0.05f);
  EXPECT_FALSE(HudShown());
  EXPECT_FALSE(SpawnerDisplayShown());
}

// Moving a slider writes the store at once, but the running level keeps its old values until the
// screen closes. The slider's 37 is stored as 37 / 100 = 0.37 and then reaches both look axes.
TEST_F(LevelSettings, SensitivityThirtySevenIsStoredAsAHundredthAndAppliedOnClose) {
  Open();
  controls.Slide("SensitivitySlider", 37);
  EXPECT_EQ(controls.Label("SensitivityText"), "37");
  EXPECT_FLOAT_EQ(yard.stage.preferences.GetFloat(keys::kLookSensitivity), 0.37f);
  controls.Slide("AimSensitivitySlider", 0.5f);
  EXPECT_EQ(controls.Label("AimSensitivityText"), "0.5");
  controls.Slide("TargetFpsSlider", 120);
  EXPECT_EQ(controls.Label("FpsText"), "FPS: 120");

  // Taken as a reference, so the checks after closing read the player's current values and not a
  // copy from before.
  auto& look = yard.player().GetComponent<RigidbodyFirstPersonController>()->mouseLook;
  EXPECT_FLOAT_EQ(look.XSensitivity, 0.25f) << "nothing reaches the level before closing";
  controls.Press("DoneButton");
  EXPECT_FLOAT_EQ(look.XSensitivity, 0.37f);
  EXPECT_FLOAT_EQ(look.YSensitivity, 0.37f);
  EXPECT_FLOAT_EQ(yard.player().GetComponent<PlayerShoot>()->aimSensitivityMultiplier, 0.5f);
  EXPECT_EQ(Renderer::Of(yard.world.scene()).quality.targetFrameRate, 120);
}

// One row of the rules for firing: the number stored for the scheme and the three effects it must
// have on the player.
struct SchemeCase {
  int scheme;
  bool automatic;
  bool semiAutomatic;
  bool fireJoystickShown;
};

// Combines the level fixture with a parameter, so each scheme runs in its own freshly loaded
// level.
class LevelFiringSchemes : public LevelSettings,
                           public ::testing::WithParamInterface<SchemeCase> {};

TEST_P(LevelFiringSchemes, ClosingAppliesTheSchemeAndRestoresTheLevel) {
  const SchemeCase& rule = GetParam();
  Open();
  controls.Choose("ControlSchemeDropdown", rule.scheme);
  // The scheme is stored on choosing, ahead of the done button; the shooter is checked after
  // closing.
  EXPECT_EQ(yard.stage.preferences.GetInt(keys::kAutomaticShoot), rule.scheme);
  controls.Press("DoneButton");

  const PlayerShoot& shooter = *yard.player().GetComponent<PlayerShoot>();
  EXPECT_EQ(shooter.automaticShoot, rule.automatic);
  EXPECT_EQ(shooter.semiAutomaticShoot, rule.semiAutomatic);
  // Automatic fire needs no joystick for shooting, so it is hidden under scheme 1 and shown under
  // the other two.
  EXPECT_EQ(yard.player().GetComponent<Player>()->shootJoystick->activeSelf(),
            rule.fireJoystickShown);
  EXPECT_FALSE(Screen()->object().activeSelf());
  // Closing has to undo what opening did: normal speed, the player's canvas and the wave display.
  EXPECT_FLOAT_EQ(yard.world.time().timeScale, 1);
  EXPECT_TRUE(HudShown());
  EXPECT_TRUE(SpawnerDisplayShown());
}

// Scheme 0 is also what a fresh store holds, so its row checks that choosing the current option
// again changes nothing.
INSTANTIATE_TEST_SUITE_P(Schemes, LevelFiringSchemes,
                         ::testing::Values(SchemeCase{1, true, false, false},
                                           SchemeCase{2, false, true, true},
                                           SchemeCase{0, false, false, true}));

// The screen is hidden on closing and not destroyed, so the second press must find the same
// object.
TEST_F(LevelSettings, TheSecondPressShowsTheSameScreenAgain) {
  Open();
  SettingsMenu* first = Screen();
  controls.Press("DoneButton");
  Open();
  EXPECT_EQ(Screen(), first);
  EXPECT_TRUE(first->object().activeSelf());
  int screens = 0;
  // The comparison adds 1 for each root of that name. A duplicate would not show in Screen(),
  // which returns a single match.
  for (SceneObject* root : yard.world.scene().RootObjects()) screens += root->name == "Settings";
  EXPECT_EQ(screens, 1);
}

// Before, the first showing read "CURRENT FPS: 0" until the first refresh, six seconds on.
TEST_F(LevelSettings, TheFrameRateLabelReadsSixtyAtSixtyFramesASecond) {
  Open();
  EXPECT_EQ(controls.Label("CurrentFps"), "CURRENT FPS: 60");
  // 0.3 s of game time at 5 % speed: six seconds of frames.
  yard.Step(400);
  EXPECT_EQ(controls.Label("CurrentFps"), "CURRENT FPS: 60");
}

// Unlike the sliders, the quality is held back until the screen closes. Stored level 3 is applied
// as engine level 4.
TEST_F(LevelSettings, ClosingAppliesAndStoresTheChosenQuality) {
  Open();
  controls.Choose("GraphicsQualityDropdown", 3);
  EXPECT_EQ(yard.stage.preferences.GetInt(keys::kGraphicsQuality), 2) << "stored on close only";
  controls.Press("DoneButton");
  EXPECT_EQ(yard.stage.preferences.GetInt(keys::kGraphicsQuality), 3);
  EXPECT_EQ(Renderer::Of(yard.world.scene()).quality.GetQualityLevel(), 4);
}

// Leaving through the menu button must discard the pending choice of 0, so the store keeps its 2.
// Game speed must return to 1 as well, or the menu would run at the level's slowed pace.
TEST_F(LevelSettings, ReturningToTheMenuDropsAQualityNotYetApplied) {
  Open();
  controls.Choose("GraphicsQualityDropdown", 0);
  controls.Press("MenuButton");
  // The load runs over many frames; the limit turns a load that never ends into a failed check
  // instead of a hang.
  for (int frame = 0; frame < 600 && yard.stage.loader->activeSceneName() != "MenuScene"; ++frame) {
    yard.Step();
  }
  yard.Step(2);
  EXPECT_EQ(yard.stage.loader->activeSceneName(), "MenuScene");
  EXPECT_EQ(yard.stage.preferences.GetInt(keys::kGraphicsQuality), 2);
  EXPECT_FLOAT_EQ(yard.world.time().timeScale, 1);
}

// A desktop player's look holds the pointer; clicks on the screen would capture it again.
TEST(DesktopLevelSettings, TheScreenFreesThePointerForTheMouseAndClosingCapturesItAgain) {
  ShippedYard yard;
  // Set before the first step so that the level starts with mouse look, which is what locks the
  // pointer.
  yard.input().touchScreen = false;
  yard.Step();
  const Input& input = *Input::Of(yard.world.scene());
  ASSERT_EQ(input.cursorLockState(), CursorLockMode::Locked);

  // The path the pause screen's settings button takes.
  yard.Hud("Playing/SettingsButton").GetComponent<EnableGraphicsMenu>()->EnableGraphics();
  yard.Step();
  EXPECT_EQ(input.cursorLockState(), CursorLockMode::None);
  EXPECT_TRUE(input.cursorVisible());

  SettingsControls controls{yard.world.scene(), yard.input(), [&](int n) { yard.Step(n); }};
  // Pointer -1 is the mouse, where the touch tests use finger 0. The centre of the slider is the
  // middle of its range, hence the 50 expected below.
  yard.input().Tap(-1, CentreOf(controls.Object("SensitivitySlider")), yard.now(), 0.05);
  yard.Step(6);
  EXPECT_EQ(controls.Label("SensitivityText"), "50") << "the click reached the slider";
  // Checked again after a click, because a click is what would make the player's look capture the
  // pointer.
  EXPECT_EQ(input.cursorLockState(), CursorLockMode::None);

  yard.input().Tap(-1, CentreOf(controls.Object("DoneButton")), yard.now(), 0.05);
  yard.Step(6);
  EXPECT_FALSE(yard.world.scene().Find("Settings")->activeSelf());
  EXPECT_EQ(input.cursorLockState(), CursorLockMode::Locked);
  EXPECT_FALSE(input.cursorVisible());
}

// The Yard covers the fixed spawner's display; the arena runs the room-adaptive one.
TEST(ArenaSettings, TheRoomAdaptiveWaveDisplayHidesWhileTheScreenIsShown) {
  // The screen is instantiated straight from its template here, with no pause button involved, so
  // the test covers what showing and hiding do by themselves.
  testing::World world;
  testing::GameStage stage(world.scene());
  ASSERT_FALSE(stage.loader->LoadNow("ZombieArena").has_value());
  world.Step();
  SceneObject* manager = world.scene().FindWithTag("AdaptiveZombieSpawnerManager");
  ASSERT_NE(manager, nullptr);
  Canvas* display =
      manager->GetComponent<AdaptiveZombieSpawnerManager>()->zombieSpawnerCanvas.get();
  ASSERT_NE(display, nullptr);

  auto settings = stage.content.LoadTemplate("menus/settings");
  ASSERT_TRUE(settings.ok());
  SceneObject* screen =
      Instantiate(world.scene(), settings.value(), {0, 0, 0}, Quaternion(1, 0, 0, 0));
  // The display is hidden once the new screen has had its first step.
  world.Step();
  EXPECT_FALSE(display->enabled);
  // No step follows, so the display must come back as part of the deactivation itself.
  screen->SetActive(false);
  EXPECT_TRUE(display->enabled);
}

class MenuSettings : public ::testing::Test {
 protected:
  // The calendar covers the menu on a fresh store and has to be left before the settings button
  // can be tapped.
  MenuSettings() {
    menu.Open();
    menu.LeaveCalendar();
    controls.root = "Menu/Settings/Panel";
  }

  ShippedMenu menu;
  SettingsControls controls{menu.world.scene(), *menu.stage.input,
                            [this](int n) { menu.world.Step(n); }};
};

// Follows one choice through the store, the effects and the engine level. Quality 0 maps to engine
// level 1, and closing must bring back the main menu at normal speed.
TEST_F(MenuSettings, ClosingWithQualityZeroStoresItAndTurnsTheFourEffectsOff) {
  menu.Press("Menu/Canvas/MainMenu/SettingsButton");
  EXPECT_TRUE(menu.Shown("Menu/Settings"));
  EXPECT_FALSE(menu.Shown("Menu/Canvas/MainMenu"));
  EXPECT_FALSE(menu.Shown("Menu/Settings/Panel/MenuButton")) << "the menu is where it leads";
  controls.Choose("GraphicsQualityDropdown", 0);
  controls.Press("DoneButton");

  EXPECT_EQ(menu.store().GetInt(keys::kGraphicsQuality), 0);
  // The effects are read from the loaded asset named Default, which is where closing the screen
  // switches them.
  const ProfileRef profile = menu.stage.content.assets().Get<ProfileRef>("Default");
  EXPECT_FALSE(profile->colorGrading.enabled);
  EXPECT_FALSE(profile->bloom.enabled);
  EXPECT_FALSE(profile->ambientOcclusion.enabled);
  EXPECT_FALSE(profile->vignette.enabled);
  EXPECT_EQ(Renderer::Of(menu.world.scene()).quality.GetQualityLevel(), 1);
  EXPECT_FALSE(menu.Shown("Menu/Settings"));
  EXPECT_TRUE(menu.Shown("Menu/Canvas/MainMenu"));
  EXPECT_FLOAT_EQ(menu.world.time().timeScale, 1);
}

// Before, the quality dropdown authored at the stored level fired nothing on showing, so the
// chosen level stayed 0 and closing stored 0: opening the settings lowered the quality.
TEST_F(MenuSettings, OpeningAndClosingWithoutAChangeKeepsTheStoredQuality) {
  // No control is touched between opening and closing, so the stored 2 must survive the write that
  // closing makes, and bloom must stay on.
  menu.Press("Menu/Canvas/MainMenu/SettingsButton");
  controls.Press("DoneButton");
  EXPECT_EQ(menu.store().GetInt(keys::kGraphicsQuality), 2);
  EXPECT_TRUE(menu.stage.content.assets().Get<ProfileRef>("Default")->bloom.enabled);
}

// Option 1 means off. Choosing it stores the flag and cancels at once, without the done button.
TEST_F(MenuSettings, TurningTheDailyReminderOffCancelsThePendingOne) {
  // A reminder is scheduled first so that the cancellation has something to remove.
  menu.stage.notifications.Schedule(DailyRewardsScreen::DailyReminder());
  menu.Press("Menu/Canvas/MainMenu/SettingsButton");
  controls.Choose("DailyRemindersDropdown", 1);
  EXPECT_EQ(menu.store().GetInt(keys::kDailyRemindersOff), 1);
  EXPECT_EQ(menu.stage.notifications.cancellations(), 1);
  EXPECT_TRUE(menu.stage.notifications.pending().empty());

  controls.Choose("DailyRemindersDropdown", 0);
  EXPECT_EQ(menu.store().GetInt(keys::kDailyRemindersOff), 0);
  // Switching the reminders on again must not cancel anything, so the count stays at 1.
  EXPECT_EQ(menu.stage.notifications.cancellations(), 1);
}

}  // namespace
}  // namespace rw
