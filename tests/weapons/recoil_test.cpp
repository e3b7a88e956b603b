/*
 * Checks the kick of a shot on the weapon holder and on the view, together with the crosshair and
 * the touch sway that move in the same frames. A kick is started by Recoil or CalculateRecoil, and
 * stepping the world plays it out and brings things back to rest. Sideways kicks are random, so
 * the tests queue the draw wherever its value matters.
 */
#include <gtest/gtest.h>

#include "support/player_rig.h"
#include "weapons/look_input.h"

namespace rw {
namespace {

using testing::PlayerRig;
using testing::World;

class RecoilTest : public ::testing::Test {
 protected:
  RecoilTest() : rig(world) {}

  PlayerWeapon& Equip(const std::function<void(PlayerWeapon&)>& author = {}) {
    PlayerWeapon& gun = rig.AddWeapon("Gun", [&](PlayerWeapon& w) {
      w.backRecoilAmount = 1.0f;
      w.maxRecoilAmount = 0.2f;
      w.sideRecoilAmount = 0.1f;
      w.backRecoilSpeed = 10;
      w.headRecoilAmount = 5;
      w.headRecoilSideAmount = 0;
      // Applied last so that a test can change single recoil values.
      if (author) author(w);
    });
    rig.Awaken();
    rig.shoot->SwitchWeapon(gun.weaponId);
    return gun;
  }

  World world;
  PlayerRig rig;
};

TEST_F(RecoilTest, HipKickIsBoundedByTheMaximum) {
  PlayerWeapon& gun = Equip();
  world.random().Queue({0.1f});  // the sideways kick at its bound
  rig.shoot->CalculateRecoil();
  // The authored kick of 1.0 is cut to the maximum of 0.2, and the sign is negative because
  // backwards is -z.
  EXPECT_FLOAT_EQ(gun.currentBackRecoil, -0.2f);
  EXPECT_FLOAT_EQ(gun.currentSideRecoil, 0.1f);
  EXPECT_TRUE(rig.shoot->weaponRecoiling);
  EXPECT_TRUE(rig.shoot->headRecoiling);
  float deepest = 0;
  // The frame limit makes a kick that never ends fail the check below instead of looping forever.
  for (int i = 0; i < 60 && rig.shoot->weaponRecoiling; ++i) {
    world.Step();
    deepest = std::min(deepest, rig.weaponHolder->localPosition.z);
  }
  EXPECT_NEAR(deepest, -0.2f, 0.01f);
  EXPECT_FALSE(rig.shoot->weaponRecoiling);
  EXPECT_FLOAT_EQ(gun.currentBackRecoil, 0);
  world.StepSeconds(2);  // the frame tick brings the holder home
  EXPECT_NEAR(rig.weaponHolder->localPosition.z, 0, 1e-3);
  EXPECT_NEAR(rig.weaponHolder->localPosition.x, 0, 1e-3);
  // The holder rests at a height of -0.2, so home is not the zero position.
  EXPECT_FLOAT_EQ(rig.weaponHolder->localPosition.y, -0.2f);
}

TEST_F(RecoilTest, AimedKickIsScaledToo) {
  PlayerWeapon& gun = Equip();
  rig.shoot->aiming = true;
  world.random().Queue({0.05f});
  rig.shoot->Recoil();
  // Half of the 0.2 that the same weapon reaches from the hip.
  EXPECT_FLOAT_EQ(gun.currentBackRecoil, -0.1f);
  EXPECT_FLOAT_EQ(gun.currentSideRecoil, 0.05f);
}

TEST_F(RecoilTest, HipFireStacksViewKicksAndAimedFireDoesNot) {
  for (const bool aimed : {false, true}) {
    World local;
    PlayerRig kicked(local);
    PlayerWeapon& gun = kicked.AddWeapon("Gun", [](PlayerWeapon& w) {
      w.headRecoilAmount = 5;
      w.headRecoilSideAmount = 0;
      w.headRecoilSpeed = 10;
      w.headRecoilRegainSpeed = 0;  // keep the view where the kicks leave it
    });
    kicked.Awaken();
    kicked.shoot->SwitchWeapon(gun.weaponId);
    // The request and the state are set together, so that the frames stepped later do not drop out
    // of aim.
    kicked.shoot->aim = aimed;
    kicked.shoot->aiming = aimed;
    kicked.shoot->Recoil();
    // Only three frames pass, so the second kick arrives while the first is still fresh.
    local.Step(3);
    kicked.shoot->Recoil();
    local.StepSeconds(2);
    // Looking up is negative pitch. DeltaAngle folds an Euler reading such as 355 into -5, so that
    // the comparisons below work.
    const float pitch = DeltaAngle(0, kicked.viewPivot->localEulerAngles().x);
    // One kick stops within 1.5 degrees of its 5; a stacked second one carries further.
    if (aimed) {
      EXPECT_GT(pitch, -4.5f);
    } else {
      EXPECT_LT(pitch, -5.0f);
    }
  }
}

TEST_F(RecoilTest, ViewKickWithinOneAndAHalfDegreesEndsAtOnce) {
  // The limit is inclusive: a kick of exactly 1.5 counts as already reached, so the view never
  // moves.
  Equip([](PlayerWeapon& w) { w.headRecoilAmount = 1.5f; });
  const Quaternion before = rig.viewPivot->localRotation;
  rig.shoot->CalculateRecoil();
  EXPECT_FALSE(rig.shoot->headRecoiling);
  EXPECT_EQ(rig.viewPivot->localRotation, before);
}

TEST_F(RecoilTest, ViewReturnsBetweenShotsButPausesWhenTheWeaponIsReady) {
  PlayerWeapon& gun = Equip([](PlayerWeapon& w) { w.headRecoilRegainSpeed = 5; });
  rig.viewPivot->localRotation = Euler(-5, 0, 0);
  rig.shoot->shooting = true;
  gun.ammoInMag = 0;  // fire is held but the gate refuses: cooldown ran out, nothing fires
  rig.shoot->totalAmmo = 0;
  // Below zero means ready to fire. With magazine and reserve both empty no shot or reload can
  // change that, so the view must hold its 5 degrees.
  gun.fireRate = -0.1f;
  world.Step(10);
  EXPECT_NEAR(Angle(rig.viewPivot->localRotation, Euler(-5, 0, 0)), 0, 1e-3);
  // A full second of cooldown outlasts the ten frames, so the view is recovering throughout and
  // must have come back by more than half a degree.
  gun.fireRate = 1.0f;  // between shots
  world.Step(10);
  EXPECT_LT(Angle(rig.viewPivot->localRotation, Quaternion(1, 0, 0, 0)), 4.5f);
}

TEST_F(RecoilTest, CrosshairSettlesByMovement) {
  struct Case {
    Vector2 axis;
    bool run;
    float settles;
  };
  for (const Case c : {Case{{0, 0}, false, 15}, Case{{0, 1}, false, 30}, Case{{0, 1}, true, 60}}) {
    World local;
    PlayerRig moving(local);
    moving.Awaken();
    moving.body->axis = c.axis;
    moving.body->run = c.run;
    // The crosshair moves towards its target over time; two seconds bring it within 0.01.
    local.StepSeconds(2);
    EXPECT_NEAR(moving.crosshair->crosshairDistance, c.settles, 0.01f);
  }
}

// Lets a test set the drag directly, without simulating a finger.
class FakeLookField : public LookDragSource {
 public:
  Vector2 drag{0, 0};
  Vector2 touchDistance() const override { return drag; }
};
// Reports touch unconditionally, so that the sway listens to the look field.
class FakeTouchMode : public LookInputMode {
 public:
  bool usesTouch() const override { return true; }
};

TEST_F(RecoilTest, TouchDragSwaysTheWeaponAgainstIt) {
  for (const float drag : {6.0f, 5.0f}) {
    World local;
    PlayerRig swaying(local);
    auto& field = local.CreateWith<FakeLookField>("LookField");
    // Both sources are connected before the rig wakes.
    swaying.sway->touchField = &field;
    swaying.sway->touchscreenController = &local.CreateWith<FakeTouchMode>("Touch");
    swaying.sway->smooth = 1000;  // reach the target in one frame
    swaying.Awaken();
    local.Step();
    field.drag = {drag, 0};
    local.Step();
    const float yaw = DeltaAngle(0, swaying.weaponHolder->localEulerAngles().y);
    // A drag of 6 is over the limit and gives the full 5 degrees the other way; exactly 5 gives
    // none.
    EXPECT_NEAR(yaw, drag > 5 ? -5.0f : 0.0f, 1e-3) << drag;
  }
}

}  // namespace
}  // namespace rw
