/*
 * Plays the Yard's player with simulated fingers, keys and mouse buttons, and checks what reaches
 * the movement body, the shooter, the weapon in hand and the HUD images. A test queues input
 * stamped with yard.now(), advances frames with Step or StepSeconds, and only then reads the
 * result, because queued input takes effect during a step. Many touch points come from Centre(),
 * which looks up a HUD element by path, so those tests follow the layout instead of fixed pixels.
 * The fixture builds a new yard for each test, so held fingers, ammunition and weapon slots do not
 * carry over.
 */
#include <gtest/gtest.h>

#include "controls/rigidbody_first_person_controller.h"
#include "controls/touchscreen_controller.h"
#include "platform/ui.h"
#include "player/player.h"
#include "support/shipped_yard.h"
#include "weapons/player_shoot.h"
#include "weapons/player_weapon.h"

namespace rw::testing {
namespace {

// The Yard's player rig and HUD, played with scripted fingers and keys at a 1920x1080
// screen (one UI unit per pixel).
class ShippedHud : public ::testing::Test {
 protected:
  // Dereferences each lookup at once, so the yard's player has to carry all three components
  // before any test body runs.
  ShippedHud()
      : body(*yard.player().GetComponent<RigidbodyFirstPersonController>()),
        shooter(*yard.player().GetComponent<PlayerShoot>()),
        controls(*yard.player().GetComponent<TouchscreenController>()) {}

  // Must stay declared above the references: members are initialised in declaration order, and the
  // references are taken from this yard's player.
  ShippedYard yard;
  RigidbodyFirstPersonController& body;
  PlayerShoot& shooter;
  TouchscreenController& controls;
};

TEST_F(ShippedHud, OneFingerFiresAndAimsTheOtherWalks) {
  yard.Step();
  const Vector2 fire = yard.Centre("Playing/ShootJoystick");
  const Vector2 move = yard.Centre("Playing/MoveJoystick");
  yard.input().TouchDown(0, fire, yard.now());
  yard.input().TouchDown(1, move, yard.now());
  yard.Step();
  EXPECT_TRUE(shooter.shooting);
  const float yaw = yard.player().transform.eulerAngles().y;
  // The finger that is already firing also drags, so one touch has to drive both the shooter and
  // the view.
  yard.input().TouchMove(0, fire + Vector2{100, 40}, yard.now());
  yard.input().TouchMove(1, move + Vector2{0, 65}, yard.now());  // half way to the rim
  yard.Step(3);
  // The stored look sensitivity, 0.25: 100 pixels turn the view by 25 degrees.
  EXPECT_NEAR(yard.player().transform.eulerAngles().y - yaw, 25, 1e-3f);
  // With 65 pixels being half way, the rim lies 130 pixels out: 65 / 130 = 0.5 ahead and nothing
  // sideways.
  EXPECT_EQ(body.RunAxis, Vector2(0, 0.5f));
  // The lifts are reported at fixed points, not at the sticks' centres, so the release has to
  // follow each finger's id wherever it ends.
  yard.input().TouchUp(0, {1000, 900}, yard.now());
  yard.input().TouchUp(1, {900, 100}, yard.now());
  yard.Step(2);
  EXPECT_FALSE(shooter.shooting);
  EXPECT_EQ(body.RunAxis, Vector2(0, 0));
}

TEST_F(ShippedHud, ThumbOnTheLeftWalksTheBodyFingerOnTheRightTurnsIt) {
  // Gives the body time to settle on the ground; the assertion stops the test early if it has not,
  // since the walking distance below would then mean little.
  yard.Step(10);
  ASSERT_TRUE(body.Grounded());
  const Vector2 move = yard.Centre("Playing/MoveJoystick");
  const float startX = yard.player().transform.position().x;
  yard.input().TouchDown(0, move, yard.now());
  yard.input().TouchDown(1, {1300, 700}, yard.now());
  yard.Step();
  yard.input().TouchMove(0, move + Vector2{0, 200}, yard.now());  // past the rim: full ahead
  // 360 pixels to the right at 0.25 degrees per pixel make the 90 degrees expected below.
  yard.input().TouchMove(1, {1660, 700}, yard.now());
  yard.Step(60);
  EXPECT_NEAR(yard.player().transform.eulerAngles().y, 90, 1e-3f);
  // Turned a quarter to the right, forward is +x now.
  EXPECT_GT(yard.player().transform.position().x - startX, 2);
}

TEST_F(ShippedHud, DesktopWithoutTouchScreenPlaysWithMouseAndKeyboard) {
  // Cleared before the first frame, so the controller already finds no touch screen when it
  // chooses its mode.
  yard.input().touchScreen = false;
  yard.Step();
  EXPECT_FALSE(controls.useTouch);
  const float startX = yard.player().transform.position().x;
  yard.input().KeyDown(Key::D, yard.now());
  yard.Step();
  // A plain walking key stops at 0.99, just short of the full 1 that Shift gives in
  // ShiftSprintsOnADesktop.
  EXPECT_FLOAT_EQ(body.RunAxis.x, 0.99f);
  yard.Step(60);
  EXPECT_GT(yard.player().transform.position().x - startX, 2);
  yard.input().MouseDown(MouseButton::Left, {960, 540}, yard.now());
  yard.Step();
  EXPECT_TRUE(shooter.shooting);
}

// Each way of asking for a sprint works on its own, whatever the other writers of the run
// flag do in their frame ticks, and the sprint ends when the last one lets go.
TEST_F(ShippedHud, StickRimSprints) {
  yard.Step();
  const Vector2 move = yard.Centre("Playing/MoveJoystick");
  yard.input().TouchDown(0, move, yard.now());
  yard.Step();
  // 400 pixels is well past the 130-pixel rim, which asks for a sprint once the stick has been
  // held there for a while.
  yard.input().TouchMove(0, move + Vector2{0, 400}, yard.now());
  yard.StepSeconds(0.1);
  EXPECT_FALSE(body.movementSettings.Running()) << "before the stick's delay";
  // Now 0.4 s after the push. Together with the check at 0.1 s this only pins the delay between
  // those two times.
  yard.StepSeconds(0.3);
  EXPECT_TRUE(body.movementSettings.Running());
  // Back inside the rim, at 60 / 130 or about 0.46, the sprint has to end although the thumb is
  // still down.
  yard.input().TouchMove(0, move + Vector2{0, 60}, yard.now());
  yard.Step(2);
  EXPECT_FALSE(body.movementSettings.Running());
}

TEST_F(ShippedHud, ShiftSprintsOnADesktop) {
  yard.input().touchScreen = false;
  yard.Step();
  yard.input().KeyDown(Key::W, yard.now());
  yard.input().KeyDown(Key::LeftShift, yard.now());
  yard.StepSeconds(0.5);
  EXPECT_TRUE(body.movementSettings.Running());
  EXPECT_FLOAT_EQ(body.RunAxis.y, 1);
  // W stays held, so the only thing that ends here is the request to sprint.
  yard.input().KeyUp(Key::LeftShift, yard.now());
  yard.Step(2);
  EXPECT_FALSE(body.movementSettings.Running());
}

TEST_F(ShippedHud, RunButtonSprintsWhileTheStickWalks) {
  yard.Step();
  const Vector2 move = yard.Centre("Playing/MoveJoystick");
  yard.input().TouchDown(0, move, yard.now());
  yard.Step();
  // 60 pixels keeps the stick inside its rim, so the sprint checked below can come only from the
  // button.
  yard.input().TouchMove(0, move + Vector2{0, 60}, yard.now());
  yard.input().TouchDown(1, yard.Centre("Playing/SprintButton"), yard.now());
  yard.StepSeconds(0.5);
  EXPECT_TRUE(body.movementSettings.Running());
  yard.input().TouchUp(1, yard.Centre("Playing/SprintButton"), yard.now());
  yard.Step(2);
  EXPECT_FALSE(body.movementSettings.Running());
}

TEST_F(ShippedHud, OneTapOnSwapTakesTheNextWeapon) {
  yard.Step();
  ASSERT_EQ(shooter.currentWeaponSlot, 1);
  ASSERT_EQ(shooter.currentWeapon->weaponName, "Assault Rifle");
  // A tap counted twice would not leave the player on slot 2, so this also guards against handling
  // both press and release as a switch.
  yard.input().Tap(0, yard.Centre("Playing/SwitchWeaponButton"), yard.now(), 0.1);
  yard.StepSeconds(0.3);
  EXPECT_EQ(shooter.currentWeaponSlot, 2);
  EXPECT_EQ(shooter.currentWeapon->weaponName, "M1911 Pistol");
}

TEST_F(ShippedHud, MovementStickComesToWhereTheThumbLandsAndHidesAtRest) {
  yard.Step();
  // The stick can be hidden by deactivating its object or by making its images transparent, so it
  // counts as shown only when the object is active and the base or the handle has some alpha. Both
  // images are looked up again on each call.
  const auto shown = [&] {
    SceneObject& stick = yard.Hud("Playing/MoveJoystick");
    bool any = false;
    for (const Image* image : {stick.GetComponent<Image>(),
                               yard.Hud("Playing/MoveJoystick/Handle").GetComponent<Image>()}) {
      any = any || (stick.activeInHierarchy() && image->color.a > 0);
    }
    return any;
  };
  EXPECT_FALSE(shown()) << "at rest";
  yard.input().TouchDown(0, {420, 300}, yard.now());
  yard.Step();
  EXPECT_TRUE(shown());
  EXPECT_EQ(yard.Centre("Playing/MoveJoystick"), Vector2(420, 300));
  // 65 pixels above the landing point, not above the stick's resting place, must read as half way.
  yard.input().TouchMove(0, {420, 365}, yard.now());
  yard.Step(2);
  EXPECT_EQ(body.RunAxis, Vector2(0, 0.5f));
  yard.input().TouchUp(0, {420, 365}, yard.now());
  yard.Step(2);
  EXPECT_EQ(body.RunAxis, Vector2(0, 0));
  EXPECT_FALSE(shown()) << "let go";
}

TEST_F(ShippedHud, TheControlLabelledFireFiresAndTurnsTheView) {
  yard.Step();
  // Finds the control by the text on screen, so the touch lands where a player would read FIRE,
  // whichever object handles it.
  SceneObject* label = ShownText(yard.Hud(""), "FIRE");
  ASSERT_NE(label, nullptr);
  const Vector2 at = label->GetComponent<RectTransform>()->screenRect().center();
  const int loaded = shooter.currentWeapon->ammoInMag;
  const float yaw = yard.player().transform.eulerAngles().y;
  yard.input().TouchDown(0, at, yard.now());
  yard.Step();
  // 40 pixels at 0.25 degrees each give the 10 degrees checked below.
  yard.input().TouchMove(0, at + Vector2{40, 0}, yard.now());
  yard.StepSeconds(0.5);
  EXPECT_TRUE(shooter.shooting);
  EXPECT_LT(shooter.currentWeapon->ammoInMag, loaded);
  EXPECT_NEAR(yard.player().transform.eulerAngles().y - yaw, 10, 1e-3f);
  yard.input().TouchUp(0, at + Vector2{40, 0}, yard.now());
  yard.Step(2);
  EXPECT_FALSE(shooter.shooting);
}

TEST_F(ShippedHud, CrosshairOpensWhileWalking) {
  // Half the gap between opposite parts, screen pixels (one per UI unit here).
  const auto across = [&] {
    return (yard.Centre("Playing/Crosshair/Right").x - yard.Centre("Playing/Crosshair/Left").x) / 2;
  };
  const auto upright = [&] {
    return (yard.Centre("Playing/Crosshair/Top").y - yard.Centre("Playing/Crosshair/Bottom").y) / 2;
  };
  // Lets the gap settle at its standing width before it is measured.
  yard.StepSeconds(1);
  EXPECT_NEAR(across(), 15, 0.5f) << "standing";
  EXPECT_NEAR(upright(), 15, 0.5f) << "standing";
  EXPECT_EQ(yard.Centre("Playing/Crosshair/Left").y, 540);
  yard.input().TouchDown(0, {560, 300}, yard.now());
  yard.Step();
  // Half deflection, 65 of 130 pixels, is enough to double the gap from 15 to 30.
  yard.input().TouchMove(0, {560, 365}, yard.now());
  yard.StepSeconds(1);
  EXPECT_NEAR(across(), 30, 0.5f) << "walking";
  EXPECT_NEAR(upright(), 30, 0.5f) << "walking";
}

TEST_F(ShippedHud, AmmoBarEmptiesWithTheMagazineAndFillsWithTheReload) {
  yard.Step();
  const Image& bar = *yard.Hud("Playing/WeaponUI/AmmoBar").GetComponent<Image>();
  EXPECT_FLOAT_EQ(bar.fillAmount, 1);
  const Vector2 fire = yard.Centre("Playing/ShootJoystick");
  yard.input().TouchDown(0, fire, yard.now());
  yard.StepSeconds(0.5);
  yard.input().TouchUp(0, fire, yard.now());
  yard.Step(2);
  const PlayerWeapon& rifle = *shooter.currentWeapon;
  // Without a spent round the ratio below would hold for a full bar and prove nothing.
  ASSERT_LT(rifle.ammoInMag, 30);
  // With 24 rounds left, for example, the bar has to stand at 24 / 30 = 0.8.
  EXPECT_FLOAT_EQ(bar.fillAmount, rifle.ammoInMag / 30.0f);
  yard.input().Tap(0, yard.Centre("Playing/ReloadButton"), yard.now(), 0.1);
  yard.StepSeconds(3);
  EXPECT_EQ(rifle.ammoInMag, 30);
  EXPECT_FLOAT_EQ(bar.fillAmount, 1);
}

TEST_F(ShippedHud, FireStickHiddenByAHealUnderTheThumbIsLetGo) {
  yard.Step();
  // One item to spend and some damage to mend, so that the tap on the heal button can start a
  // heal.
  shooter.totalHealthItems = 1;
  yard.player().GetComponent<Player>()->TakeDamage(30);
  const Vector2 fire = yard.Centre("Playing/ShootJoystick");
  yard.input().TouchDown(0, fire, yard.now());
  yard.Step(2);
  ASSERT_TRUE(shooter.shooting);
  yard.input().Tap(1, yard.Centre("Playing/HealButton"), yard.now(), 0.1);
  yard.StepSeconds(0.5);
  ASSERT_FALSE(yard.Hud("Playing/ShootJoystick").activeSelf()) << "no firing while healing";
  yard.input().TouchUp(0, fire, yard.now());  // the thumb lifts meanwhile
  // Long enough for the heal to finish and the stick to return. The stick was inactive when the
  // thumb lifted, so firing must not resume from the press it remembers.
  yard.StepSeconds(3);
  ASSERT_TRUE(yard.Hud("Playing/ShootJoystick").activeSelf());
  yard.Step(2);
  EXPECT_FALSE(shooter.shooting) << "no thumb is on the stick";
}

}  // namespace
}  // namespace rw::testing
