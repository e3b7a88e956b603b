/*
 * Checks the blade's damage volume together with the shooting component that arms it. AttemptShoot
 * starts a swing, which arms the volume and sets its push direction; the tests then call
 * OnTriggerEnter by hand with a zombie's body or head collider, so contact does not depend on the
 * physics simulation. Damage, markers and counters follow from that call, and the volume is
 * disarmed when the cooldown ends or the weapon is switched away.
 */
#include <gtest/gtest.h>

#include "support/player_rig.h"

namespace rw {
namespace {

using testing::CreateZombie;
using testing::PlayerRig;
using testing::World;
using testing::ZombieRig;

class MeleeTest : public ::testing::Test {
 protected:
  MeleeTest() : rig(world) {
    // Created dormant so that its shooter is assigned before it wakes.
    SceneObject& blade = world.scene().CreateDormantObject("Blade", rig.weaponHolder);
    volume = &blade.AddComponent<ColliderDamage>();
    volume->playerShoot = rig.shoot;
    knife = &rig.AddWeapon("Knife", [&](PlayerWeapon& w) {
      w.meleeWeapon = true;
      // One round is needed because a melee weapon with an empty magazine refuses to swing.
      w.magazineSize = 1;
      w.fireRate = 0.5f;
      w.bodyDamage = 40;
      w.headDamage = 60;
      w.colliderDamage = volume;
      w.meleeAttackVariation = 3;
    });
    rig.Awaken();
    rig.shoot->SwitchWeapon(knife->weaponId);
    // Clears the cooldown that a weapon starts with, so the first swing in a test is accepted at
    // once.
    knife->fireRate = 0;
  }

  Collider& BodyOf(const ZombieRig& zombie) { return *zombie.body->GetComponent<Collider>(); }
  Collider& HeadOf(const ZombieRig& zombie) { return *zombie.head->GetComponent<Collider>(); }

  World world;
  PlayerRig rig;
  ColliderDamage* volume;
  PlayerWeapon* knife;
};

TEST_F(MeleeTest, SwingArmsTheVolumeForOneCooldown) {
  rig.shoot->AttemptShoot();
  EXPECT_TRUE(volume->canDamage);
  EXPECT_TRUE(rig.arms->IsTriggerSet("Shoot"));
  EXPECT_EQ(rig.arms->GetInteger("MeleeAttackNum"), 0);
  EXPECT_EQ(volume->currentAttackDirection, Vector3(0, 0, 1));
  EXPECT_EQ(knife->ammoInMag, 1);  // swings never use up the magazine
  // With a fireRate of 0.5 the blade is still armed at 0.45 s and must be disarmed by 0.55 s.
  world.StepSeconds(0.45);
  EXPECT_TRUE(volume->canDamage);
  world.StepSeconds(0.1);
  EXPECT_FALSE(volume->canDamage);
  EXPECT_FALSE(volume->lastLimbHit);
}

TEST_F(MeleeTest, OneSwingStrikesEachZombieBodyOnceAndHeadsEveryTime) {
  // Health of 200 outlasts the first three counted hits on this zombie: 40 + 60 + 60 = 160.
  ZombieRig first = CreateZombie(world, {0, 0, 1}, 200);
  ZombieRig second = CreateZombie(world, {1, 0, 1}, 200);
  rig.shoot->AttemptShoot();
  volume->OnTriggerEnter(BodyOf(first));
  volume->OnTriggerEnter(BodyOf(first));
  EXPECT_EQ(first.zombie->hitsTaken, 1);
  volume->OnTriggerEnter(HeadOf(first));
  volume->OnTriggerEnter(HeadOf(first));
  EXPECT_EQ(first.zombie->hitsTaken, 3);
  EXPECT_EQ(rig.player->headShots, 2);
  volume->OnTriggerEnter(BodyOf(second));
  // The volume remembers only the last limb owner it struck, so hitting the second zombie makes
  // the first one's body count again: 1 body + 2 heads + 1 body = 4.
  volume->OnTriggerEnter(BodyOf(first));  // another zombie came between
  EXPECT_EQ(second.zombie->hitsTaken, 1);
  EXPECT_EQ(first.zombie->hitsTaken, 4);
  EXPECT_TRUE(rig.hitMarker->IsTriggerSet("Hit"));
  EXPECT_TRUE(rig.hitMarker->IsTriggerSet("HeadshotHit"));
}

TEST_F(MeleeTest, SwitchingAwayInMidSwingDisarmsTheBlade) {
  rig.shoot->AttemptShoot();
  rig.shoot->SwitchWeapon(0);
  // The disarming is checked after a frame, not straight after the switch.
  world.Step();
  EXPECT_FALSE(volume->canDamage);
  ZombieRig zombie = CreateZombie(world, {0, 0, 1});
  volume->OnTriggerEnter(BodyOf(zombie));
  EXPECT_EQ(zombie.zombie->hitsTaken, 0);
}

TEST_F(MeleeTest, UnarmedVolumeStrikesNothing) {
  ZombieRig zombie = CreateZombie(world, {0, 0, 1});
  volume->OnTriggerEnter(BodyOf(zombie));
  EXPECT_EQ(zombie.zombie->hitsTaken, 0);
}

TEST_F(MeleeTest, KillingStrikeConfirmsAtOnceAndBodyHitsCountNoHeadShot) {
  // Health equals bodyDamage, so a single body strike is exactly enough to kill.
  ZombieRig zombie = CreateZombie(world, {0, 0, 1}, 40);
  rig.shoot->AttemptShoot();
  volume->OnTriggerEnter(BodyOf(zombie));
  EXPECT_TRUE(zombie.zombie->dead);
  EXPECT_TRUE(rig.hitMarker->IsTriggerSet("KillConfirmed"));
  EXPECT_EQ(rig.player->zombiesKilled, 1);
  EXPECT_EQ(rig.player->headShots, 0);
  EXPECT_TRUE(zombie.zombie->done);
}

TEST_F(MeleeTest, RunningSwingPushesUpAndSkipsAnAttackNumber) {
  rig.body->isRunning = true;
  rig.shoot->AttemptShoot();
  EXPECT_EQ(volume->currentAttackDirection, Vector3(0, 1, 1));
  EXPECT_EQ(rig.arms->GetInteger("MeleeAttackNum"), 0);
  // The swing played 0 and the stored number went to 2, passing over 1.
  EXPECT_EQ(knife->lastAttack, 2);
}

TEST_F(MeleeTest, StrikePushesTheLimbAlongTheSwing) {
  ZombieRig zombie = CreateZombie(world, {0, 0, 1}, 500);
  rig.shoot->AttemptShoot();
  volume->OnTriggerEnter(HeadOf(zombie));
  // Two frames, so that the push can be applied and then show up as velocity.
  world.Step(2);
  EXPECT_GT(zombie.head->GetComponent<Rigidbody>()->velocity().z, 0);
}

}  // namespace
}  // namespace rw
