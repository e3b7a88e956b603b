/*
 * Checks the fire stick, the aim button and the weapon switch button against a player rig with ten
 * weapons. Input or a direct call goes to the control, which writes to the rig's PlayerShoot, and
 * the tests read the firing and aim flags, the slot and the weapon in hand from there. The derived
 * fixtures add one control each to the shared rig, so their constructors run after the rig has
 * been awakened.
 */
#include "controls/fixed_shoot_joystick.h"
#include "controls/touchscreen_controller.h"
#include "controls/weapon_buttons.h"
#include "hud_fixture.h"
#include "support/player_rig.h"

namespace rw::testing {
namespace {

// The player rig with weapons 1 to 10 in a HUD world.
class WeaponControlsTest : public HudTest {
 protected:
  // In equippedWeapons the index is the slot and the value a weapon id, with 0 for an empty slot.
  // The loadout {0, 5, 2, 3} therefore holds weapon 5 in slot 1. Weapons and loadout are set
  // before Awaken so that the rig starts with them.
  WeaponControlsTest() {
    for (int id = 1; id <= 10; ++id) {
      rig.AddWeapon("Weapon" + std::to_string(id), [](PlayerWeapon& weapon) {
        weapon.magazineSize = 10;
        weapon.ammoInMag = 10;
      });
    }
    rig.shoot->equippedWeapons = {0, 5, 2, 3};
    rig.Awaken();
  }

  PlayerRig rig{ui.world};
};

class FireStickTest : public WeaponControlsTest {
 protected:
  // Offsets are measured from the parent's centre, so the stick sits at (960 + 600, 540 - 250) =
  // (1560, 290). The closing Step lets the stick work out joystickPosition, which centre() returns
  // to the tests.
  FireStickTest() {
    RectTransform& rect = Centred("FireStick", {600, -250}, {300, 300});
    RectTransform& background = Centred("Background", {0, 0}, {300, 300}, &rect);
    background.object().AddComponent<Image>();
    RectTransform& knob = Centred("Knob", {0, 0}, {100, 100}, &rect);
    stick = &rect.object().AddComponent<FixedShootJoystick>();
    stick->background = Ref<RectTransform>(&background);
    stick->handle = Ref<RectTransform>(&knob);
    stick->playerShoot = Ref<PlayerShoot>(rig.shoot);
    mode = &ui.world.Create("Controls").AddComponent<TouchscreenController>();
    stick->touchScreenController = Ref<TouchscreenController>(mode);
    Step();
  }

  Vector2 centre() const { return stick->joystickPosition; }

  FixedShootJoystick* stick = nullptr;
  TouchscreenController* mode = nullptr;
};

TEST_F(FireStickTest, FiresWhilePressedWithTheKnobUnderTheFinger) {
  EXPECT_EQ(centre(), Vector2(960 + 600, 540 - 250));
  // 150 pixels is half the 300-pixel background, so the finger is exactly on the rim.
  ui.input.TouchDown(0, centre() + Vector2(0, 150), now());
  Step();
  EXPECT_TRUE(stick->shoot);
  EXPECT_TRUE(rig.shoot->shooting);
  EXPECT_EQ(stick->handle->anchoredPosition, Vector2(0, 150));  // no extra travel upwards
  // Twice the radius to the left; the knob has to stop at 150.
  ui.input.TouchMove(0, centre() + Vector2(-300, 0), now());
  Step();
  EXPECT_EQ(stick->handle->anchoredPosition, Vector2(-150, 0));
  ui.input.TouchUp(0, centre(), now());
  Step();
  EXPECT_FALSE(stick->shoot);
  EXPECT_FALSE(rig.shoot->shooting);
  EXPECT_EQ(stick->input, Vector2(0, 0));
  EXPECT_EQ(stick->handle->anchoredPosition, Vector2(0, 0));
}

TEST_F(FireStickTest, AutomaticSchemeLeavesFiringToTheWeaponHandler) {
  rig.shoot->automaticShoot = true;
  // The flag is raised by hand without a finger; under the automatic scheme the stick must not
  // copy it to the shooter.
  stick->shoot = true;
  Step();
  EXPECT_FALSE(rig.shoot->shooting);
}

TEST_F(FireStickTest, KeyboardAndMouseModeFiresAndAimsWithTheMouseButtons) {
  mode->useTouch = false;
  // This point is far from the stick, so the button alone fires, wherever the pointer is.
  ui.input.MouseDown(MouseButton::Left, {100, 100}, now());
  Step();
  EXPECT_TRUE(rig.shoot->shooting);
  EXPECT_FALSE(rig.shoot->aim);
  // Both changes fall in one frame: firing has to stop and aiming start together.
  ui.input.MouseUp(MouseButton::Left, {100, 100}, now());
  ui.input.MouseDown(MouseButton::Right, {100, 100}, now());
  Step();
  EXPECT_FALSE(rig.shoot->shooting);
  EXPECT_TRUE(rig.shoot->aim);
}

TEST_F(WeaponControlsTest, AimButtonTogglesAim) {
  auto& button = ui.Element("Aim", {1500, 500}, {150, 150}).object().AddComponent<AimButton>();
  button.playerShoot = Ref<PlayerShoot>(rig.shoot);
  ui.input.Tap(0, {1550, 550}, now());
  Step();
  EXPECT_TRUE(rig.shoot->aim);
  ui.input.Tap(0, {1550, 550}, now());
  Step();
  EXPECT_FALSE(rig.shoot->aim);
}

class SwitchButtonTest : public WeaponControlsTest {
 protected:
  SwitchButtonTest() {
    button =
        &ui.Element("Switch", {1700, 300}, {150, 150}).object().AddComponent<SwitchWeaponButton>();
    button->playerShoot = Ref<PlayerShoot>(rig.shoot);
  }
  // Weapons in rig.weapons are indexed by id, so this pointer can be compared with the id found in
  // a slot.
  PlayerWeapon* inHand() const { return rig.shoot->currentWeapon.get(); }

  SwitchWeaponButton* button = nullptr;
};

TEST_F(SwitchButtonTest, CyclesThroughTheLoadoutSkippingEmptySlots) {
  // The search from slot 3 wraps round, passes slot 0 and stops at slot 1, which holds weapon 5.
  rig.shoot->currentWeaponSlot = 3;
  ui.input.Tap(0, {1750, 350}, now());
  Step();
  EXPECT_EQ(rig.shoot->currentWeaponSlot, 1);
  EXPECT_EQ(inHand(), rig.weapons[5]);

  // Continues from slot 1: slot 2 is now empty, so the next stop is slot 3.
  rig.shoot->equippedWeapons = {0, 5, 0, 3};
  button->SwitchWeapon();
  EXPECT_EQ(rig.shoot->currentWeaponSlot, 3);
  EXPECT_EQ(inHand(), rig.weapons[3]);
}

TEST_F(SwitchButtonTest, KeyQSwitchesToo) {
  rig.shoot->currentWeaponSlot = 1;
  ui.input.KeyPress(Key::Q, now());
  Step();
  EXPECT_EQ(rig.shoot->currentWeaponSlot, 2);
  EXPECT_EQ(inHand(), rig.weapons[2]);
}

TEST_F(SwitchButtonTest, EmptyLoadoutDoesNothing) {
  // With no weapon to choose, both the slot and the weapon in hand must stay as they were.
  rig.shoot->equippedWeapons = {0, 0, 0, 0};
  rig.shoot->currentWeaponSlot = 1;
  PlayerWeapon* before = inHand();
  button->SwitchWeapon();
  EXPECT_EQ(rig.shoot->currentWeaponSlot, 1);
  EXPECT_EQ(inHand(), before);
}

TEST_F(SwitchButtonTest, TutorialFirstPressBringsTheKnifeAndTheHint) {
  SceneObject& hint = ui.world.Create("SwitchHint");
  hint.SetActive(false);
  rig.shoot->switchWeaponEnable = Ref<SceneObject>(&hint);
  rig.shoot->tutorialPlayer = true;
  // Only slot 1 is filled, so without the added weapon a switch would have nowhere else to go.
  rig.shoot->equippedWeapons = {0, 5, 0, 0};
  rig.shoot->currentWeaponSlot = 1;
  button->SwitchWeapon();
  // Weapon 9 is put into slot 3 before the search, so the same press goes from slot 1 past the
  // empty slot 2 to it. Clearing tutorialPlayer makes this a one-time step.
  EXPECT_EQ(rig.shoot->equippedWeapons, (std::vector<int>{0, 5, 0, 9}));
  EXPECT_TRUE(hint.activeSelf());
  EXPECT_FALSE(rig.shoot->tutorialPlayer);
  EXPECT_EQ(rig.shoot->currentWeaponSlot, 3);
  EXPECT_EQ(inHand(), rig.weapons[9]);
}

}  // namespace
}  // namespace rw::testing
