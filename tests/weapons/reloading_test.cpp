/*
 * Checks how a reload moves rounds from the reserve into the magazine over simulated time, and
 * what refuses or cancels it. A typical test equips one weapon through the fixture, sets its
 * ammunition by hand, calls AttemptReload and steps the world up to or past the moment the rounds
 * arrive. The outcome is read from the weapon's magazine, the shooter's reserve and flags, and the
 * animator and ammo display, which have to agree.
 */
#include <gtest/gtest.h>

#include "platform/log.h"
#include "support/player_rig.h"

namespace rw {
namespace {

using testing::PlayerRig;
using testing::World;

class ReloadingTest : public ::testing::Test {
 protected:
  ReloadingTest() : rig(world) {}

  // The author callback runs after the defaults and so can override them. Both are in place before
  // the rig awakens and takes the weapon in hand.
  PlayerWeapon& Equip(const std::function<void(PlayerWeapon&)>& author = {}) {
    PlayerWeapon& gun = rig.AddWeapon("Gun", [&](PlayerWeapon& w) {
      w.magazineSize = 30;
      w.reloadTime = 1.0f;
      if (author) author(w);
    });
    rig.Awaken();
    rig.shoot->SwitchWeapon(gun.weaponId);
    return gun;
  }

  // The rig is built on the world, so the world has to be declared first: members are constructed
  // in this order and destroyed in reverse.
  World world;
  PlayerRig rig;
};

TEST_F(ReloadingTest, MagazineReloadTakesItsTimeLessATenth) {
  PlayerWeapon& gun = Equip();
  gun.ammoInMag = 5;
  rig.shoot->AttemptReload();
  EXPECT_TRUE(rig.shoot->reloading);
  EXPECT_TRUE(rig.arms->GetBool("Reload"));
  // A tenth off 1.0 s leaves 0.9 s: at 0.85 s the magazine is untouched, at 0.95 s it is full. The
  // 25 missing rounds come out of a reserve of 90, which leaves 65.
  world.StepSeconds(0.85);
  EXPECT_EQ(gun.ammoInMag, 5);
  world.StepSeconds(0.1);
  EXPECT_EQ(gun.ammoInMag, 30);
  EXPECT_EQ(rig.shoot->totalAmmo, 65);
  EXPECT_FALSE(rig.shoot->reloading);
  EXPECT_FALSE(rig.arms->GetBool("Reload"));
  EXPECT_EQ(rig.ammoText->text, "30/65");
}

TEST_F(ReloadingTest, LastRoundStartsAReloadOnTheNextFrameOutsideTheTutorial) {
  for (const bool tutorial : {false, true}) {
    World local;
    PlayerRig player(local);
    player.shoot->tutorialPlayer = tutorial;
    PlayerWeapon& gun = player.AddWeapon("Gun", [](PlayerWeapon& w) { w.fireRate = 0; });
    player.Awaken();
    player.shoot->SwitchWeapon(gun.weaponId);
    gun.ammoInMag = 1;
    gun.fireRate = 0;
    player.shoot->shooting = true;
    local.Step();
    player.shoot->shooting = false;
    EXPECT_EQ(gun.ammoInMag, 0);
    // The frame that fires the last round does not start the reload itself; the following one
    // does.
    EXPECT_FALSE(player.shoot->reloading);
    local.Step();
    EXPECT_EQ(player.shoot->reloading, !tutorial);
  }
}

TEST_F(ReloadingTest, ShotgunLoadsShellByShellUntilTheReserveRunsOut) {
  PlayerWeapon& shotgun = Equip([](PlayerWeapon& w) {
    w.bulletsPerShot = 8;
    w.magazineSize = 6;
    w.reloadTime = 0.5f;
    w.shotgunLoadDelay = 0.2f;
    w.shotgunReloadStartDelay = 0.6f;
  });
  shotgun.ammoInMag = 2;
  rig.shoot->totalAmmo = 1;
  rig.shoot->aim = true;
  rig.shoot->AttemptReload();
  EXPECT_FALSE(rig.shoot->aim);
  // The first shell is due at 0.6 + 0.5 - 0.2 = 0.9 s, between the two checks.
  world.StepSeconds(0.85);
  EXPECT_EQ(shotgun.ammoInMag, 2);
  world.StepSeconds(0.1);  // start delay + reload time - load delay
  EXPECT_EQ(shotgun.ammoInMag, 3);
  EXPECT_EQ(rig.shoot->totalAmmo, 0);
  world.StepSeconds(0.5);
  EXPECT_EQ(shotgun.ammoInMag, 3);
  EXPECT_FALSE(rig.shoot->reloading);
  EXPECT_FALSE(rig.arms->GetBool("Reload"));
}

TEST_F(ReloadingTest, NothingToReloadWithAFullMagazineOrNoReserve) {
  PlayerWeapon& gun = Equip();
  rig.shoot->infiniteAmmo = true;
  rig.shoot->AttemptReload();
  EXPECT_FALSE(rig.shoot->reloading);
  gun.ammoInMag = 3;
  // Infinite ammo does not lift the need for a reserve. At 0 the reload is refused; at 4 it adds
  // all 27 missing rounds and still leaves 4.
  rig.shoot->totalAmmo = 0;
  rig.shoot->AttemptReload();
  EXPECT_FALSE(rig.shoot->reloading);
  rig.shoot->totalAmmo = 4;
  rig.shoot->AttemptReload();
  world.StepSeconds(1);
  EXPECT_EQ(gun.ammoInMag, 30);
  EXPECT_EQ(rig.shoot->totalAmmo, 4);
  EXPECT_EQ(rig.ammoText->text, "30");
  EXPECT_FLOAT_EQ(rig.ammoBar->fillAmount, 1.0f);
}

TEST_F(ReloadingTest, SwitchDuringAMagazineReloadLeavesTheMagazineAlone) {
  PlayerWeapon& gun = Equip();
  gun.ammoInMag = 5;
  rig.shoot->AttemptReload();
  world.StepSeconds(0.5);
  rig.shoot->SwitchWeapon(0);
  world.StepSeconds(1);
  EXPECT_EQ(gun.ammoInMag, 5);
  EXPECT_EQ(rig.shoot->totalAmmo, 90);
  EXPECT_FALSE(rig.shoot->reloading);
  EXPECT_FALSE(rig.arms->GetBool("Reload"));
}

TEST_F(ReloadingTest, TutorialFirstReloadBringsBackTheFireAndAimButtons) {
  rig.shoot->tutorialPlayer = true;
  PlayerWeapon& gun = Equip([](PlayerWeapon& w) { w.reloadTime = 0.5f; });
  world.Step();  // the tutorial's start routine hides the buttons and sets firstReload
  rig.shootButton->SetActive(false);
  rig.aimButton->SetActive(false);
  // The start routine empties the hands, so the gun has to be taken up again after that step.
  rig.shoot->SwitchWeapon(gun.weaponId);
  gun.ammoInMag = 0;
  rig.shoot->AttemptReload();
  world.StepSeconds(0.5);
  EXPECT_TRUE(rig.shootButton->activeSelf());
  EXPECT_TRUE(rig.aimButton->activeSelf());
  EXPECT_FALSE(rig.shoot->firstReload);
}

TEST_F(ReloadingTest, EmptyMagazineBarWithAZeroMagazineIsAContentErrorOnce) {
  // Opened before Equip, so that a line logged while the weapon is first taken in hand counts too.
  log::LogCapture capture;
  PlayerWeapon& broken = Equip([](PlayerWeapon& w) { w.magazineSize = 0; });
  rig.shoot->infiniteAmmo = true;
  rig.shoot->UpdateAmmo();
  rig.shoot->UpdateAmmo();
  EXPECT_FLOAT_EQ(rig.ammoBar->fillAmount, 0);
  ASSERT_EQ(capture.lines().size(), 1u);
  EXPECT_NE(capture.lines()[0].text.find("PlayerWeapon.magazineSize"), std::string::npos);
  EXPECT_NE(capture.lines()[0].text.find(broken.object().name), std::string::npos);
  rig.shoot->SwitchWeapon(0);  // the empty hands carry no magazine by design
  EXPECT_EQ(capture.lines().size(), 1u);
}

}  // namespace
}  // namespace rw
