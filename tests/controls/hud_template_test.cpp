/*
 * Loads a small level that joins a player to the ui/hud template, then checks that simulated input
 * on the screen ends up as walking, turning and firing on the player's components. Load builds the
 * scene and caches pointers to the components under test; the play tests then feed ui.input, call
 * Step so the input takes effect, and read the results through those pointers. Load also runs a
 * first frame, so device settings such as a missing touch screen have to be made before it.
 */
#include "app/game_components.h"
#include "controls/fixed_joystick.h"
#include "controls/fixed_shoot_joystick.h"
#include "controls/rigidbody_first_person_controller.h"
#include "controls/touchscreen_controller.h"
#include "hud_fixture.h"
#include "platform/content.h"
#include "weapons/player_shoot.h"

namespace rw::testing {
namespace {

// A level holding a player and the HUD template, wired to it the way level scenes do.
constexpr const char* kLevel = R"({"objects": [
  {"name": "Player", "tag": "Player", "components": [
    {"type": "RigidbodyFirstPersonController",
     "fields": {"cam": "@Player/Camera", "mouseLook": {"lockCursor": false}}},
    {"type": "PlayerShoot", "fields": {"equippedWeapons": [0, 0, 0, 0]}}],
   "children": [{"name": "Camera"}]},
  {"template": "ui/hud", "name": "HUD",
   "components": [{"type": "TouchscreenController", "fields": {"fps": "@Player"}}],
   "overrides": {
     "MoveStick": {"components": [{"type": "FixedJoystick",
                                   "fields": {"playerController": "@Player"}}]},
     "FireStick": {"components": [{"type": "FixedShootJoystick",
                                   "fields": {"playerShoot": "@Player"}}]},
     "SprintButton": {"components": [{"type": "SprintButton",
                                      "fields": {"playerController": "@Player"}}]},
     "AimButton": {"components": [{"type": "AimButton", "fields": {"playerShoot": "@Player"}}]},
     "SwitchWeaponButton": {"components": [{"type": "SwitchWeaponButton",
                                            "fields": {"playerShoot": "@Player"}}]}}}
]})";

class HudTemplateTest : public HudTest {
 protected:
  // The scene text names component types by string, so they are registered here, ahead of any call
  // to Load.
  HudTemplateTest() { RegisterGameComponents(registry); }

  // Kept out of the constructor so that a test can alter ui.input before the scene exists. The
  // pointers stay null until this has run.
  void Load() {
    auto error = library.LoadSceneText(ui.scene(), kLevel, "level.json");
    ASSERT_FALSE(error) << error->message;
    body = ui.scene().Find("Player")->GetComponent<RigidbodyFirstPersonController>();
    shooter = ui.scene().Find("Player")->GetComponent<PlayerShoot>();
    controls = ui.scene().Find("HUD")->GetComponent<TouchscreenController>();
    moveStick = ui.scene().Find("HUD/MoveStick")->GetComponent<FixedJoystick>();
    Step();
  }
  // Relies on RaycastAll listing the frontmost hit first; null means nothing lies at that point.
  SceneObject* FrontMost(Vector2 point) {
    auto hits = RaycastAll(ui.scene(), point);
    return hits.empty() ? nullptr : hits.front().object;
  }

  ComponentRegistry registry;
  // Must stay declared after registry: members are built in declaration order, and this one is
  // built from it.
  ContentLibrary library{registry};
  RigidbodyFirstPersonController* body = nullptr;
  PlayerShoot* shooter = nullptr;
  TouchscreenController* controls = nullptr;
  FixedJoystick* moveStick = nullptr;
};

TEST_F(HudTemplateTest, LaysOutTheTouchAreasForALandscapePhone) {
  Load();
  EXPECT_EQ(FrontMost({1500, 800})->name, "LookField");
  EXPECT_EQ(FrontMost({400, 800})->name, "MoveArea");
  EXPECT_NE(ui.scene().FindWithTag("ShootJoystick"), nullptr);
  EXPECT_NE(ui.scene().FindWithTag("FixedJoystick"), nullptr);
  // The fire stick lies under the look field at the bottom right.
  std::vector<std::string> underFireStick;
  for (const RaycastResult& hit : RaycastAll(ui.scene(), {1920 - 300, 260})) {
    underFireStick.push_back(hit.object->name);
  }
  EXPECT_EQ(underFireStick, (std::vector<std::string>{"LookField", "Background"}));
  // Same point as above, so the front hit is LookField, here shown to sit directly under the HUD
  // root.
  EXPECT_EQ(FrontMost({1920 - 300, 260})->transform.parent()->object().name, "HUD");
}

// Finger 0 goes down over the fire stick and finger 1 on the move area, and both stay down
// together, so neither may steal or cancel the other's effect.
TEST_F(HudTemplateTest, OneFingerFiresAndAimsTheOtherWalks) {
  Load();
  ui.input.TouchDown(0, {1920 - 300, 260}, now());
  ui.input.TouchDown(1, {500, 400}, now());
  Step();
  EXPECT_TRUE(shooter->shooting);
  ui.input.TouchMove(0, {1920 - 250, 300}, now());
  ui.input.TouchMove(1, {500, 475}, now());
  Step(3);
  // The finger moved 50 px sideways, giving 100 degrees. Three frames have run since, so a drag
  // applied again on each frame would show up as a larger angle.
  EXPECT_NEAR(body->transform().eulerAngles().y, 50 * 2, 1e-3f);  // at sensitivity 2
  EXPECT_EQ(body->RunAxis, Vector2(0, 0.5f));
  // Both fingers lift far from where they pressed; the releases must still stop the firing and the
  // walking.
  ui.input.TouchUp(0, {1000, 900}, now());
  ui.input.TouchUp(1, {900, 100}, now());
  Step(2);
  EXPECT_FALSE(shooter->shooting);
  EXPECT_EQ(body->RunAxis, Vector2(0, 0));
  EXPECT_FALSE(moveStick->object().activeSelf());
}

TEST_F(HudTemplateTest, DesktopWithoutTouchScreenPlaysWithMouseAndKeyboard) {
  ui.input.touchScreen = false;
  Load();
  EXPECT_FALSE(controls->useTouch);
  ui.input.KeyDown(Key::W, now());
  ui.input.MouseDown(MouseButton::Left, {960, 540}, now());
  Step();
  // The W key gives 0.99 and not 1, a deflection at which the move stick is not yet sprinting
  // either.
  EXPECT_FLOAT_EQ(body->RunAxis.y, 0.99f);
  EXPECT_TRUE(shooter->shooting);
}

}  // namespace
}  // namespace rw::testing
