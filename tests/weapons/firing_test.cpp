/*
 * Drives the player's shooting component through whole frames and checks when a weapon may fire,
 * reload, burst or aim. A test equips a weapon, sets the request flags (shooting, aim) or calls an
 * Attempt method, steps the world, and then reads the magazine, the state flags and the animator.
 * The cooldown in fireRate is the state shared by most of these checks: it counts down, and a shot
 * needs it to have run out. Tests that compare several setups build a fresh world for each, so
 * that triggers and flags do not carry over.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/input/scripted_input.h"
#include "platform/preferences.h"
#include "support/player_rig.h"

namespace rw {
namespace {

using testing::CreateZombie;
using testing::PlayerRig;
using testing::World;

class FiringTest : public ::testing::Test {
 protected:
  FiringTest() : rig(world) {}

  /// A rifle with no spread and no kick, in slot 1 and in hand.
  PlayerWeapon& EquipRifle(const std::function<void(PlayerWeapon&)>& author = {}) {
    PlayerWeapon& rifle = rig.AddWeapon("Rifle", [&](PlayerWeapon& w) {
      w.fireRate = 0.1f;
      w.magazineSize = 30;
      w.spreadFactorMultiplier = 0;
      // Runs after the defaults above, so a test can override any of them.
      if (author) author(w);
    });
    // The weapon id goes into the slots before Awaken, and the switch comes after it, once the rig
    // is running and the weapon has copied its authored values.
    rig.shoot->equippedWeapons = {0, rifle.weaponId, 0, 0};
    rig.Awaken();
    rig.shoot->SwitchWeapon(rifle.weaponId);
    return rifle;
  }

  // Declared before the rig because the rig is built from it and members are constructed in this
  // order.
  World world;
  PlayerRig rig;
};

TEST_F(FiringTest, HeldFireShootsWhenTheCooldownRunsOut) {
  PlayerWeapon& rifle = EquipRifle();
  rig.shoot->shooting = true;
  std::vector<int> shotFrames;
  for (int frame = 1; frame <= 40; ++frame) {
    const int before = rifle.ammoInMag;
    world.Step();
    if (rifle.ammoInMag < before) shotFrames.push_back(frame);
    // The cooldown runs on below zero but stops near -0.1; one frame's worth of overshoot is
    // allowed because it drops in whole frames.
    EXPECT_GE(rifle.fireRate, -0.1f - world.frameTime());
  }
  // Even at seven frames apart, shots on frames 7, 14, 21, 28 and 35 make five within the 40
  // frames.
  ASSERT_GE(shotFrames.size(), 5u);
  for (std::size_t i = 1; i < shotFrames.size(); ++i) {
    const int gap = shotFrames[i] - shotFrames[i - 1];
    // At sixty frames a second 0.1 s is six frames; a remainder just above zero costs a seventh.
    EXPECT_TRUE(gap == 6 || gap == 7) << "gap " << gap;
  }
}

TEST_F(FiringTest, AFreshWeaponWaitsOutItsAuthoredCooldown) {
  PlayerWeapon& rifle = EquipRifle([](PlayerWeapon& w) { w.fireRate = 0.5f; });
  rig.shoot->shooting = true;
  // The cooldown starts at its full 0.5 s, so nothing fires by 0.45 s. By 0.55 s it has run out
  // once and has been restarted, which leaves exactly one round spent.
  world.StepSeconds(0.45);
  EXPECT_EQ(rifle.ammoInMag, 30);
  world.StepSeconds(0.1);
  EXPECT_EQ(rifle.ammoInMag, 29);
}

TEST_F(FiringTest, FirstShotFromRestIsSpread) {
  PlayerWeapon& rifle = EquipRifle([](PlayerWeapon& w) { w.spreadFactorMultiplier = 0.02f; });
  // Clears the starting cooldown, so the call below is not refused for that reason.
  rifle.fireRate = 0;
  rig.shoot->AttemptShoot();
  EXPECT_FLOAT_EQ(rifle.currentSpreadFactor, 0.1f);
}

TEST_F(FiringTest, SpreadRecoversExceptWhileFireIsHeldOnAWeaponThatCannotFire) {
  PlayerWeapon& rifle = EquipRifle([](PlayerWeapon& w) { w.fireRate = 0; });
  rifle.currentSpreadFactor = 0.5f;
  // Both the reserve and the magazine must be empty: with rounds in reserve a reload could start
  // and the weapon would no longer be one that cannot fire.
  rig.shoot->totalAmmo = 0;
  rifle.ammoInMag = 0;
  rig.shoot->shooting = true;
  world.Step(10);
  EXPECT_FLOAT_EQ(rifle.currentSpreadFactor, 0.5f);  // empty with no reserve: held
  rig.shoot->shooting = false;
  world.Step();
  // Recovery runs at 4 per second, so 0.5 is gone after 0.125 s. The full second that follows
  // shows that it stops at zero and does not go negative.
  EXPECT_NEAR(rifle.currentSpreadFactor, 0.5f - 4 * world.frameTime(), 1e-5);
  world.StepSeconds(1);
  EXPECT_FLOAT_EQ(rifle.currentSpreadFactor, 0);
}

TEST_F(FiringTest, OnlyAShotgunFiresDuringItsReload) {
  // The two second reload far outlasts the five frames stepped below, and the cooldown is cleared,
  // so the magazine stays at 10 only because the reload blocks the shot.
  PlayerWeapon& rifle = EquipRifle([](PlayerWeapon& w) { w.reloadTime = 2; });
  rifle.fireRate = 0;
  rifle.ammoInMag = 10;
  rig.shoot->AttemptReload();
  rig.shoot->shooting = true;
  world.Step(5);
  EXPECT_EQ(rifle.ammoInMag, 10);
  EXPECT_TRUE(rig.shoot->reloading);
}

TEST_F(FiringTest, ShotgunFireEndsItsReloadKeepingTheLoadedShells) {
  // More than one bullet per shot is what makes this weapon behave as a shotgun; the fixture has
  // no separate flag for it.
  PlayerWeapon& shotgun = EquipRifle([](PlayerWeapon& w) {
    w.bulletsPerShot = 8;
    w.magazineSize = 6;
    w.reloadTime = 0.5f;
    w.shotgunLoadDelay = 0.1f;
    w.shotgunReloadStartDelay = 0.5f;
  });
  shotgun.ammoInMag = 2;
  shotgun.fireRate = 0;
  rig.shoot->AttemptReload();
  world.StepSeconds(1.0);  // start delay, then one shell after 0.4 s
  // The first shell is in at 0.5 + 0.4 = 0.9 s and a second would need longer than the 1.0 s
  // stepped, so the magazine holds 2 + 1 = 3.
  EXPECT_EQ(shotgun.ammoInMag, 3);
  rig.shoot->shooting = true;
  world.Step();
  // Fire is released after a single frame, so just one shell is spent: 3 - 1 = 2.
  rig.shoot->shooting = false;
  EXPECT_EQ(shotgun.ammoInMag, 2);
  EXPECT_FALSE(rig.shoot->reloading);
  EXPECT_FALSE(rig.arms->GetBool("Reload"));
  // Long enough for another shell to go in if the interrupted reload were still running or had
  // been restarted.
  world.StepSeconds(1.0);
  EXPECT_EQ(shotgun.ammoInMag, 2);  // only the R key or an empty magazine reloads again
}

TEST_F(FiringTest, BurstWithTooFewRoundsFiresWhatIsLeftThenReloads) {
  PlayerWeapon& rifle = EquipRifle([](PlayerWeapon& w) {
    w.burst = true;
    w.burstAmount = 3;
    w.burstRate = 0.3f;
    w.fireRate = 0.05f;
    w.reloadTime = 0.5f;
  });
  // Clears both the pause between bursts and the cooldown between shots, so that the burst starts
  // on the very next frame.
  rifle.burstRate = 0;
  rifle.fireRate = 0;
  rifle.ammoInMag = 2;
  rig.shoot->shooting = true;
  world.Step();
  EXPECT_EQ(rifle.ammoInMag, 1);  // the first shot is fired inside the fire gate
  world.StepSeconds(0.2);
  EXPECT_EQ(rifle.ammoInMag, 0);
  EXPECT_TRUE(rig.shoot->reloading);
  // The burst counter is back at its full 3 although only two rounds were fired, so the next burst
  // does not begin with one shot left over.
  EXPECT_EQ(rifle.burstAmount, rifle.burstAmountSet);
  rig.shoot->shooting = false;
  world.StepSeconds(0.5);
  EXPECT_EQ(rifle.ammoInMag, 30);
  rig.shoot->shooting = true;
  world.Step();
  EXPECT_EQ(rifle.ammoInMag, 29);  // reload, pause and cooldown are over: the next burst
}

TEST_F(FiringTest, ShotAnimationWhileAimingFollowsTheWeaponsFlag) {
  for (bool flag : {false, true}) {
    World local;
    PlayerRig aimRig(local);
    PlayerWeapon& rifle =
        aimRig.AddWeapon("Rifle", [&](PlayerWeapon& w) { w.disableAnimationOnAim = flag; });
    aimRig.Awaken();
    aimRig.shoot->SwitchWeapon(rifle.weaponId);
    aimRig.shoot->aim = true;
    // The aim request only becomes the aiming state during a frame, and ShootAnimation is tested
    // in that state.
    local.Step();
    ASSERT_TRUE(aimRig.shoot->aiming);
    aimRig.shoot->ShootAnimation(-1);
    // The trigger is set when disableAnimationOnAim is true and stays unset when it is false; this
    // pins that mapping.
    EXPECT_EQ(aimRig.arms->IsTriggerSet("Shoot"), flag);
  }
}

TEST_F(FiringTest, MeleeWeaponWithAnEmptyMagazineCannotSwing) {
  PlayerWeapon& knife = EquipRifle([](PlayerWeapon& w) {
    w.meleeWeapon = true;
    w.magazineSize = 0;
  });
  // With the cooldown out of the way, only the empty magazine can refuse the swing. The last check
  // shows that the refused swing did not start a new cooldown either.
  knife.fireRate = 0;
  rig.shoot->AttemptShoot();
  EXPECT_FALSE(rig.arms->IsTriggerSet("Shoot"));
  EXPECT_LE(knife.fireRate, 0);
}

TEST_F(FiringTest, EachSchemeDecidesWhoWritesFire) {
  struct Case {
    const char* scheme;
    bool automatic, semiAutomatic, aiming;
    float distance;
    bool heldBefore, shootingAfter;
  };
  // The sphere has a radius of 0.5, so its near side lies at 8.5 for a distance of 9 and at 10.5
  // for 11; the probe's reach must fall between these. Where a scheme writes fire, heldBefore is
  // the opposite of the expected result, so an untouched flag would fail.
  const Case cases[] = {
      {"automatic, 9 m", true, false, false, 9, false, true},
      {"automatic, 11 m", true, false, false, 11, true, false},
      {"semi-automatic, aiming", false, true, true, 9, false, true},
      {"semi-automatic, hip", false, true, false, 9, false, false},
      {"manual", false, false, true, 9, true, true},  // the probe leaves fire to the player
  };
  for (const Case& c : cases) {
    World local;
    PlayerRig schemeRig(local);
    schemeRig.shoot->automaticShoot = c.automatic;
    schemeRig.shoot->semiAutomaticShoot = c.semiAutomatic;
    schemeRig.Awaken();
    SceneObject& detector = local.Create("Detector");
    detector.SetTag("ShootDetector");
    detector.SetLayer(11);
    detector.transform.SetPosition(schemeRig.shootStart->position() + Vector3{0, 0, c.distance});
    auto& sphere = detector.AddComponent<SphereCollider>();
    sphere.radius = 0.5f;
    sphere.isTrigger = true;
    schemeRig.shoot->aim = c.aiming;
    // This first frame lets the aim request take effect. Fire is set only afterwards, so the next
    // frame alone decides whether it is overwritten.
    local.Step();
    schemeRig.shoot->shooting = c.heldBefore;
    local.Step();
    EXPECT_EQ(schemeRig.shoot->shooting, c.shootingAfter) << c.scheme;
  }
}

TEST_F(FiringTest, SemiAutomaticAimHidesTheJoystickAndLeavingShowsIt) {
  // Chosen before EquipRifle, which awakens the rig.
  rig.shoot->semiAutomaticShoot = true;
  EquipRifle();
  rig.shoot->aim = true;
  world.Step();
  EXPECT_TRUE(rig.shoot->aiming);
  EXPECT_FALSE(rig.shootJoystick->activeSelf());
  EXPECT_TRUE(rig.body->aiming);
  EXPECT_TRUE(rig.arms->GetBool("Aim"));
  EXPECT_TRUE(rig.head->GetBool("Aim"));
  rig.shoot->shooting = true;
  world.Step();  // the probe finds no zombie: automatic fire holds fire off
  EXPECT_FALSE(rig.shoot->shooting);
  rig.shoot->aim = false;
  world.Step();
  EXPECT_FALSE(rig.shoot->aiming);
  EXPECT_TRUE(rig.shootJoystick->activeSelf());
  EXPECT_FALSE(rig.body->aiming);
}

TEST_F(FiringTest, AimScalesTheSwayAndTheLookSensitivity) {
  PreferenceStore store = PreferenceStore::InMemory();
  store.SetFloat("LookSensitivity", 2.0f);
  // The store must be in the scene before EquipRifle awakens the rig, so that the stored
  // sensitivity is there to be read.
  world.scene().AddSystem<ScenePreferences>(store);
  EquipRifle([](PlayerWeapon& w) { w.aimWeaponSwayAmount = 0.5f; });
  rig.shoot->aimSensitivityMultiplier = 0.75f;
  rig.shoot->aim = true;
  world.Step();
  // Sensitivity is 2.0 * 0.75 = 1.5 and sway is 5.0 * 0.5 = 2.5; leaving aim must restore both
  // base values exactly, without scaling them a second time.
  EXPECT_FLOAT_EQ(rig.body->lookSensitivity, 1.5f);
  EXPECT_FLOAT_EQ(rig.sway->amount, 2.5f);
  rig.shoot->aim = false;
  world.Step();
  EXPECT_FLOAT_EQ(rig.body->lookSensitivity, 2.0f);
  EXPECT_FLOAT_EQ(rig.sway->amount, 5.0f);
}

TEST_F(FiringTest, ShotgunCannotEnterAimWhileReloading) {
  PlayerWeapon& shotgun = EquipRifle([](PlayerWeapon& w) {
    w.bulletsPerShot = 6;
    w.magazineSize = 6;
  });
  shotgun.ammoInMag = 3;
  rig.shoot->AttemptReload();
  // The request stays set throughout. It is refused while the reload runs and honoured once it
  // ends, with no new press needed.
  rig.shoot->aim = true;
  world.Step(3);
  EXPECT_FALSE(rig.shoot->aiming);
  world.StepSeconds(3);  // the reload ends with the magazine full
  EXPECT_FALSE(rig.shoot->reloading);
  EXPECT_TRUE(rig.shoot->aiming);
}

TEST_F(FiringTest, SingleProjectileWeaponAimsWhileReloading) {
  PlayerWeapon& rifle = EquipRifle([](PlayerWeapon& w) { w.reloadTime = 2; });
  rifle.ammoInMag = 3;
  rig.shoot->AttemptReload();
  rig.shoot->aim = true;
  world.Step();
  EXPECT_TRUE(rig.shoot->reloading);
  EXPECT_TRUE(rig.shoot->aiming);
}

TEST_F(FiringTest, RKeyStartsAReload) {
  auto& input = ScriptedInput::Install(world.scene());
  PlayerWeapon& rifle = EquipRifle([](PlayerWeapon& w) { w.reloadTime = 0.5f; });
  rifle.ammoInMag = 10;
  // Scheduled slightly ahead of the clock so that the press falls inside the frames stepped next.
  input.KeyPress(Key::R, world.time().unscaledTime + 0.01);
  world.Step(2);
  EXPECT_TRUE(rig.shoot->reloading);
  EXPECT_TRUE(rig.arms->GetBool("Reload"));
}

}  // namespace
}  // namespace rw
