/*
 * Checks how a starting level turns the preference store into live state: equipped weapons, look
 * and aim sensitivity, firing scheme, frame rate, and the quality of the renderer and camera
 * profile. The store is attached to the scene as a system, and creating the PlayerInitilization
 * component reads and applies it at once. So stored values, the rig and any lights or camera must
 * be in place before that moment. Unusable values are replaced for the run and logged, while the
 * store keeps them. Other tests cover the in-level quality change, the developer reset and a
 * profile named in scene content.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "app/game_components.h"
#include "platform/content.h"
#include "platform/input/scripted_input.h"
#include "platform/log.h"
#include "platform/preferences.h"
#include "platform/rendering.h"
#include "platform/rendering/render_assets.h"
#include "state/developer_tools.h"
#include "state/player_initilization.h"
#include "state/preference_keys.h"
#include "state/stored_progress.h"
#include "support/player_rig.h"

namespace rw::testing {
namespace {

// A level with the player rig, its weapons 1 to 10, and a store after the first-run set-up.
class PlayerInitilizationTest : public ::testing::Test {
 protected:
  // Attaches the store, fills it with the first-run values and adds ten weapons, so ids 1 to 10
  // can be equipped and 11 is the first one too high.
  PlayerInitilizationTest() {
    world.scene().AddSystem<ScenePreferences>(store);
    std::vector<int> unlocked;
    RunFirstTimeSetup(store, unlocked);
    for (int id = 1; id <= 10; ++id) {
      rig.AddWeapon("Weapon" + std::to_string(id), [](PlayerWeapon& weapon) {
        weapon.magazineSize = 10;
        weapon.ammoInMag = 10;
      });
    }
    rig.player->shootJoystick = Ref<SceneObject>(rig.shootJoystick);
  }

  /// The level's objects come to life, the start-up last.
  PlayerInitilization& Start() {
    // The rig has to be awake first, because creating the start-up applies the settings to it
    // immediately. Tests check the results without a Step, and anything they store after this call
    // comes too late.
    rig.Awaken();
    return world.CreateWith<PlayerInitilization>("LevelSetup");
  }

  PreferenceStore store = PreferenceStore::InMemory();
  World world;
  // Built on `world`, so it must stay declared after it.
  PlayerRig rig{world};
};

TEST_F(PlayerInitilizationTest, AppliesTheStoredSettingsAndLoadout) {
  store.SetFloat(keys::kLookSensitivity, 0.4f);
  store.SetFloat(keys::kAimSensitivity, 0.6f);
  store.SetInt(keys::kPrimaryWeapon, 7);
  store.SetInt(keys::kTargetFps, 30);
  store.SetInt(keys::kGraphicsQuality, 1);
  SceneObject& lights = world.Create("Lights");
  lights.SetTag("Lights");

  PlayerInitilization& setup = Start();
  EXPECT_FLOAT_EQ(rig.body->lookSensitivity, 0.4f);
  // Slot 1 takes the stored primary weapon, 7; the other slots keep their first-run values.
  EXPECT_EQ(rig.shoot->equippedWeapons, (std::vector<int>{0, 7, 2, 3}));
  EXPECT_EQ(rig.shoot->currentWeapon.get(), rig.weapons[7]);
  // The HUD text is refreshed as well: 10 rounds in the magazine, then the reserve.
  EXPECT_EQ(rig.ammoText->text, "10/" + std::to_string(rig.shoot->totalAmmo));
  EXPECT_FLOAT_EQ(rig.shoot->aimSensitivityMultiplier, 0.6f);
  EXPECT_EQ(Renderer::Of(world.scene()).quality.targetFrameRate, 30);
  // Stored quality 1 is engine level 2.
  EXPECT_EQ(Renderer::Of(world.scene()).quality.GetQualityLevel(), 2);
  EXPECT_EQ(setup.lights.get(), &lights);
}

// Automatic fire hides the joystick everywhere. Otherwise a survival player gets it shown, even if
// the scene hid it, as in the first row; a level or tutorial player keeps what the scene set, so
// the fifth row stays hidden and the sixth visible.
TEST_F(PlayerInitilizationTest, FiringSchemesAtLevelStart) {
  const struct {
    int stored;
    bool levelPlayer, tutorialPlayer, authoredVisible;
    bool automatic, semiAutomatic, fireJoystickVisible;
  } table[] = {
      {0, false, false, false, false, false, true},  // survival: shown
      {2, false, false, false, false, true, true},
      {1, false, false, true, true, false, false},  // automatic: hidden everywhere
      {1, true, false, true, true, false, false},
      {0, true, false, false, false, false, false},  // scripted level: as authored
      {2, false, true, true, false, true, true},     // tutorial: as authored
      {5, false, false, false, false, false, true},  // unknown values are manual
  };
  for (const auto& row : table) {
    // Each row needs its own world and store, since a start-up changes the player and cannot be
    // taken back.
    World level;
    PreferenceStore levelStore = PreferenceStore::InMemory();
    level.scene().AddSystem<ScenePreferences>(levelStore);
    std::vector<int> unlocked;
    RunFirstTimeSetup(levelStore, unlocked);
    levelStore.SetInt(keys::kAutomaticShoot, row.stored);
    PlayerRig player{level};
    // The first-run primary weapon is number 5, so five weapons are the fewest that let the
    // loadout resolve.
    for (int id = 1; id <= 5; ++id) player.AddWeapon("Weapon" + std::to_string(id), [](auto&) {});
    player.player->shootJoystick = Ref<SceneObject>(player.shootJoystick);
    // The scene's choices are made before Awaken and the start-up, which read them.
    player.shootJoystick->SetActive(row.authoredVisible);
    player.shoot->levelPlayer = row.levelPlayer;
    player.shoot->tutorialPlayer = row.tutorialPlayer;
    player.Awaken();
    level.CreateWith<PlayerInitilization>("LevelSetup");
    EXPECT_EQ(player.shoot->automaticShoot, row.automatic) << row.stored;
    EXPECT_EQ(player.shoot->semiAutomaticShoot, row.semiAutomatic) << row.stored;
    EXPECT_EQ(player.shootJoystick->activeSelf(), row.fireJoystickVisible)
        << "scheme " << row.stored << (row.levelPlayer ? " level" : "")
        << (row.tutorialPlayer ? " tutorial" : "");
  }
}

// The slots are still filled from the store, but the weapon in hand stays the one at index 0 and
// does not become the primary, 5.
TEST_F(PlayerInitilizationTest, LevelPlayerKeepsTheWeaponTheSceneChose) {
  rig.shoot->levelPlayer = true;
  Start();
  EXPECT_EQ(rig.shoot->equippedWeapons, (std::vector<int>{0, 5, 2, 3}));
  EXPECT_EQ(rig.shoot->currentWeapon.get(), rig.weapons[0]);
}

// The store must change together with the renderer or not at all. A valid 0 is saved and gives
// engine level 1; 9 is refused, and both stay as they were.
TEST_F(PlayerInitilizationTest, InLevelQualityIsAppliedAndStoredOnlyWhenValid) {
  PlayerInitilization& setup = Start();
  Renderer& renderer = Renderer::Of(world.scene());
  setup.SetGraphicsQuality(0);
  EXPECT_EQ(store.GetInt(keys::kGraphicsQuality), 0);
  EXPECT_EQ(renderer.quality.GetQualityLevel(), 1);
  setup.SetGraphicsQuality(9);  // would spoil the next start-up
  EXPECT_EQ(store.GetInt(keys::kGraphicsQuality), 0);
  EXPECT_EQ(renderer.quality.GetQualityLevel(), 1);
}

// A damaged or foreign store must not leave the level unplayable: each unusable value is
// replaced by its first-run value for this run, said once, and left in the store as found.
TEST_F(PlayerInitilizationTest, UnusableStoredValuesFallBackToTheFirstRunValues) {
  const struct {
    std::string_view key;
    int stored;
  } cases[] = {
      {keys::kPrimaryWeapon, 999}, {keys::kSecondaryWeapon, -1}, {keys::kMeleeWeapon, 11},
      {keys::kTargetFps, 0},       {keys::kGraphicsQuality, 99},
  };
  for (const auto& c : cases) store.SetInt(c.key, c.stored);
  // Infinity stands for any float that cannot be used as a sensitivity; both signs are tried.
  store.SetFloat(keys::kLookSensitivity, std::numeric_limits<float>::infinity());
  store.SetFloat(keys::kAimSensitivity, -std::numeric_limits<float>::infinity());

  // Has to exist before Start, because the messages are logged while the start-up runs.
  log::LogCapture capture;
  Start();
  EXPECT_EQ(rig.shoot->equippedWeapons, (std::vector<int>{0, 5, 2, 3}));
  EXPECT_EQ(rig.shoot->currentWeapon.get(), rig.weapons[5]);
  EXPECT_FLOAT_EQ(rig.body->lookSensitivity, 0.25f);
  EXPECT_FLOAT_EQ(rig.shoot->aimSensitivityMultiplier, 0.75f);
  Renderer& renderer = Renderer::Of(world.scene());
  EXPECT_EQ(renderer.quality.targetFrameRate, 60);
  // The first-run quality is 2, which is engine level 3.
  EXPECT_EQ(renderer.quality.GetQualityLevel(), 3);
  // Five whole numbers and two floats were spoiled: one line each, no repeats and nothing else.
  ASSERT_EQ(capture.lines().size(), 7u);
  for (const auto& c : cases) {
    EXPECT_EQ(store.GetInt(c.key), c.stored) << c.key;
    bool named = false;
    for (const auto& line : capture.lines()) {
      // The message must give the key in quotes and the rejected value, such as "key" = 999, so a
      // player's log shows what to correct.
      named |= line.text.find("\"" + std::string(c.key) + "\" = " + std::to_string(c.stored)) !=
               std::string::npos;
    }
    EXPECT_TRUE(named) << c.key;
  }
}

// The accepted range is 10 to 1000 with both ends included, so 9 and 1001 fall back to 60 while 10
// and 1000 are kept.
TEST_F(PlayerInitilizationTest, FrameRatesOutsideTheCapsRangeFallBack) {
  for (int fps : {-30, 9, 1001}) {
    World level;
    PreferenceStore prefs = PreferenceStore::InMemory();
    level.scene().AddSystem<ScenePreferences>(prefs);
    prefs.SetInt(keys::kTargetFps, fps);
    log::LogCapture capture;
    level.CreateWith<PlayerInitilization>("LevelSetup");
    EXPECT_EQ(Renderer::Of(level.scene()).quality.targetFrameRate, 60) << fps;
    // This store holds the frame rate and nothing else, so a single line also shows that missing
    // keys are not reported as damaged.
    EXPECT_EQ(capture.lines().size(), 1u) << fps;
    EXPECT_EQ(prefs.GetInt(keys::kTargetFps), fps);
  }
  for (int fps : {10, 30, 1000}) {
    World level;
    PreferenceStore prefs = PreferenceStore::InMemory();
    level.scene().AddSystem<ScenePreferences>(prefs);
    prefs.SetInt(keys::kTargetFps, fps);
    level.CreateWith<PlayerInitilization>("LevelSetup");
    EXPECT_EQ(Renderer::Of(level.scene()).quality.targetFrameRate, fps);
  }
}

// The component names no profile here, so it has to find one through the camera with the main
// camera tag. That camera must exist before Start.
TEST_F(PlayerInitilizationTest, QualitySwitchesTheMainCameraProfileWhenNoneIsGiven) {
  SceneObject& cameraObject = world.Create("Camera");
  cameraObject.SetTag(kMainCameraTag);
  Camera& camera = cameraObject.AddComponent<Camera>();
  camera.postProcessProfile = std::make_shared<PostProcessProfile>();
  store.SetInt(keys::kGraphicsQuality, 3);
  Start();
  EXPECT_TRUE(camera.postProcessProfile->ambientOcclusion.enabled);
  EXPECT_TRUE(camera.postProcessProfile->bloom.enabled);
}

TEST_F(PlayerInitilizationTest, ProgressResetNeedsTheDeveloperFlag) {
  ScriptedInput& input = ScriptedInput::Install(world.scene());
  Start();
  // The key goes down and is not released, so it is still held when the developer system is added
  // below.
  input.KeyDown(Key::J, world.time().unscaledTime);
  world.Step(2);
  // Without the developer system the held key does nothing, and the progress is still there after
  // two steps.
  EXPECT_TRUE(store.HasKey(keys::kFirstTimeSetup));

  world.scene().AddSystem<DeveloperTools>();
  world.Step();
  // The first-run marker goes along with the money, so the store counts as not yet set up.
  EXPECT_FALSE(store.HasKey(keys::kFirstTimeSetup));
  EXPECT_FALSE(store.HasKey(keys::kMoney));
}

// Scene content may name the profile to switch. The test holds the same shared object as the
// component, so a change made by the start-up or by SetGraphicsQuality is visible through
// `shared`.
TEST(PlayerInitilizationContentTest, LevelNamesTheProfileItSwitches) {
  ComponentRegistry registry;
  // Component types must be registered before the scene text is loaded, as the text refers to them
  // by name.
  RegisterGameComponents(registry);
  ContentLibrary library(registry);
  World world;
  PreferenceStore store = PreferenceStore::InMemory();
  world.scene().AddSystem<ScenePreferences>(store);
  // Stored before loading, because the start-up runs as part of it: level 0 has switched bloom off
  // by the time the load returns.
  store.SetInt(keys::kGraphicsQuality, 0);
  // One object for everything this content loads, and for this content only.
  const ProfileRef shared = library.assets().Get<ProfileRef>("Default");
  auto error = library.LoadSceneText(world.scene(), R"({"objects": [
    {"name": "LevelSetup", "components": [
      {"type": "PlayerInitilization", "fields": {"postProccessing": "Default"}}]}]})",
                                     "level.json");
  ASSERT_FALSE(error) << error->message;
  auto* setup = world.scene().Find("LevelSetup")->GetComponent<PlayerInitilization>();
  EXPECT_EQ(setup->postProccessing, shared);
  EXPECT_FALSE(shared->bloom.enabled);
  EXPECT_TRUE(ContentLibrary(registry).assets().Get<ProfileRef>("Default")->bloom.enabled)
      << "another content library's profile keeps its authored switches";
  // The same object is switched back on at level 3, so the link to the named profile lasts beyond
  // the start-up.
  setup->SetGraphicsQuality(3);
  EXPECT_TRUE(shared->bloom.enabled);
}

}  // namespace
}  // namespace rw::testing
