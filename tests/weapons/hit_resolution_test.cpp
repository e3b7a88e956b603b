/*
 * Checks what a fired ray does once it reaches a zombie, a wall or nothing at all. The fixture
 * equips a gun without spread, places the shot origin at head or body height, and fires; results
 * are read from the zombie's state, the player's counters, the hit marker's triggers and the
 * number of root objects carrying a marker name. Zombies and walls are created first and the world
 * is stepped before firing. Weapons with one bullet set their hit markers at once, while those
 * with several wait for the end of the frame.
 */
#include <gtest/gtest.h>

#include "platform/log.h"
#include "support/player_rig.h"
#include "weapons/bullet_trail.h"

namespace rw {
namespace {

using testing::CreateWall;
using testing::CreateZombie;
using testing::PlayerRig;
using testing::World;
using testing::ZombieRig;

// A template whose copies can be counted by name.
TemplateRef Marker(std::string name) {
  return TemplateRef::FromBuilder(std::move(name), [](SceneObject&) {});
}

TemplateRef TrailTemplate() {
  return TemplateRef::FromBuilder("Trail",
                                  [](SceneObject& root) { root.AddComponent<BulletTrail>(); });
}

class HitResolutionTest : public ::testing::Test {
 protected:
  HitResolutionTest() : rig(world) {}

  PlayerWeapon& Equip(const std::function<void(PlayerWeapon&)>& author) {
    PlayerWeapon& gun = rig.AddWeapon("Gun", [&](PlayerWeapon& w) {
      w.spreadFactorMultiplier = 0;
      w.headDamage = 100;
      w.bodyDamage = 25;
      w.bloodEffect = Marker("Blood");
      // Runs last so that a test can replace the damage, spread and bullet count set above.
      author(w);
    });
    rig.shoot->hitEffect = Marker("Impact");
    rig.shoot->bulletTrailPrefab = TrailTemplate();
    rig.Awaken();
    rig.shoot->SwitchWeapon(gun.weaponId);
    return gun;
  }

  /// Aims the shot origin at a height, looking along +z.
  void AimAtHeight(float y) { rig.shootStart->SetPosition({0, y, 0}); }

  void Fire() {
    // Clears the cooldown so that a test can fire several times without stepping the world in
    // between.
    rig.shoot->currentWeapon->fireRate = 0;
    rig.shoot->AttemptShoot();
  }

  int Count(std::string_view name) {
    int count = 0;
    // The comparison adds 1 or 0. Only root objects are looked at, so a marker parented under
    // something else would not be counted.
    for (SceneObject* root : world.scene().RootObjects()) count += root->name == name;
    return count;
  }

  World world;
  PlayerRig rig;
};

TEST_F(HitResolutionTest, HeadShotKillCountsOnceAndPushesTheHeadEveryTime) {
  Equip([](PlayerWeapon&) {});
  ZombieRig target = CreateZombie(world, {0, 0, 5});
  AimAtHeight(1.75f);
  world.Step(2);

  // A head shot deals 100, which is all the health a zombie gets by default, so this one shot
  // kills.
  Fire();
  EXPECT_TRUE(target.zombie->dead);
  EXPECT_EQ(rig.player->headShots, 1);
  EXPECT_EQ(rig.player->zombiesKilled, 1);
  EXPECT_TRUE(rig.hitMarker->IsTriggerSet("HeadKillConfirmed"));
  EXPECT_FALSE(rig.hitMarker->IsTriggerSet("HeadshotHit"));
  EXPECT_EQ(Count("Blood"), 1);
  auto* limb = target.head->GetComponent<Rigidbody>();
  world.Step(2);  // the push is applied at the end of the frame, then simulated
  EXPECT_GT(limb->velocity().z, 0);

  // Trigger and velocity are wiped so that whatever the second shot leaves behind can be told from
  // the first. The body is already dead: the counters and the marker must stay as they are, but
  // the head is still pushed.
  rig.hitMarker->ResetTrigger("HeadKillConfirmed");
  limb->SetVelocity({0, 0, 0});
  Fire();
  EXPECT_EQ(rig.player->headShots, 1);
  EXPECT_EQ(rig.player->zombiesKilled, 1);
  EXPECT_FALSE(rig.hitMarker->IsTriggerSet("HeadKillConfirmed"));
  world.Step(2);
  EXPECT_GT(limb->velocity().z, 0);
}

TEST_F(HitResolutionTest, BodyHitOnALivingZombieShowsTheHitMarkerAtOnce) {
  Equip([](PlayerWeapon& w) { w.stunOnBodyShot = true; });
  ZombieRig target = CreateZombie(world, {0, 0, 5});
  AimAtHeight(1.0f);
  world.Step(2);
  Fire();
  // The default health of 100 less one body hit of 25.
  EXPECT_EQ(target.zombie->health, 75);
  EXPECT_EQ(target.zombie->stunRequests, 1);
  EXPECT_TRUE(rig.hitMarker->IsTriggerSet("Hit"));
  EXPECT_EQ(rig.player->headShots, 0);
  EXPECT_EQ(rig.player->zombiesKilled, 0);
}

TEST_F(HitResolutionTest, ShotgunThatKillsShowsTheKillMarkerAlone) {
  Equip([](PlayerWeapon& w) {
    w.bulletsPerShot = 8;
    w.bodyDamage = 30;
  });
  ZombieRig target = CreateZombie(world, {0, 0, 5});
  AimAtHeight(1.0f);
  world.Step(2);
  // Eight pellets of 30 against 100 health: three leave 10, the fourth kills, and the others
  // strike a dead body. The living hits came first, yet only the kill marker may show after the
  // frame ends.
  Fire();
  world.Step();
  EXPECT_TRUE(target.zombie->dead);
  EXPECT_TRUE(rig.hitMarker->IsTriggerSet("KillConfirmed"));
  EXPECT_FALSE(rig.hitMarker->IsTriggerSet("Hit"));
  EXPECT_EQ(rig.player->zombiesKilled, 1);
}

TEST_F(HitResolutionTest, ShotgunMarkersWaitForTheEndOfTheFrame) {
  Equip([](PlayerWeapon& w) {
    w.bulletsPerShot = 2;
    w.bodyDamage = 10;
    w.headDamage = 10;
  });
  ZombieRig target = CreateZombie(world, {0, 0, 5});
  world.Step(2);
  // One pellet into the body, one into the head: aim is moved between the two rays.
  AimAtHeight(1.0f);
  // The bullet count is read at each FireRaycast call, so changing it on the live weapon switches
  // between the immediate and the deferred marker path. Calling FireRaycast directly also bypasses
  // the cooldown and fires a single ray.
  rig.shoot->currentWeapon->bulletsPerShot = 1;
  rig.shoot->FireRaycast();
  AimAtHeight(1.75f);
  rig.shoot->FireRaycast();
  EXPECT_TRUE(rig.hitMarker->IsTriggerSet("Hit"));  // single-ray path: at once
  EXPECT_TRUE(rig.hitMarker->IsTriggerSet("HeadshotHit"));
  rig.hitMarker->ResetTrigger("Hit");
  rig.hitMarker->ResetTrigger("HeadshotHit");

  rig.shoot->currentWeapon->bulletsPerShot = 2;
  AimAtHeight(1.0f);
  rig.shoot->FireRaycast();
  AimAtHeight(1.75f);
  rig.shoot->FireRaycast();
  EXPECT_FALSE(rig.hitMarker->IsTriggerSet("Hit"));
  // The deferred path sets HeadShotHit, with a capital S, whereas the single-ray path above sets
  // HeadshotHit. They are two separate triggers.
  EXPECT_FALSE(rig.hitMarker->IsTriggerSet("HeadShotHit"));
  world.Step();
  EXPECT_TRUE(rig.hitMarker->IsTriggerSet("Hit"));
  EXPECT_TRUE(rig.hitMarker->IsTriggerSet("HeadShotHit"));
  // Four hits of 10 leave the zombie alive, so no kill marker could have taken the place of the
  // hit markers.
  EXPECT_FALSE(target.zombie->dead);
}

TEST_F(HitResolutionTest, WallHitLeavesAnImpactForHalfASecondWhileTheTrailFliesOn) {
  Equip([](PlayerWeapon&) {});
  CreateWall(world, {0, 1.6f, 3}, {4, 4, 0.2f});
  AimAtHeight(1.6f);
  world.Step(2);
  Fire();
  world.Step();
  EXPECT_EQ(Count("Impact"), 1);
  EXPECT_EQ(Count("Trail"), 1);
  world.StepSeconds(0.6);
  EXPECT_EQ(Count("Impact"), 0);
  ASSERT_EQ(Count("Trail"), 1);
  for (SceneObject* root : world.scene().RootObjects()) {
    if (root->name == "Trail") {
      // At 100 units a second the trail covers about 60 in 0.6 s, so passing 50 proves that the
      // wall at 3 did not stop it.
      EXPECT_GT(root->transform.position().z, 50);
    }
  }
  // Brings the total to a little over five seconds, by which time the trail must have been
  // removed.
  world.StepSeconds(4.5);
  EXPECT_EQ(Count("Trail"), 0);
}

TEST_F(HitResolutionTest, WithoutSpreadEveryRayGoesAlongTheForward) {
  Equip([](PlayerWeapon& w) { w.bulletsPerShot = 6; });
  AimAtHeight(1.6f);
  world.Step();
  Fire();
  world.Step();
  int trails = 0;
  for (SceneObject* root : world.scene().RootObjects()) {
    if (root->name != "Trail") continue;
    ++trails;
    EXPECT_NEAR(Angle(root->transform.forward(), rig.shootStart->forward()), 0, 1e-3);
  }
  // One trail for each of the six pellets. The count also keeps the loop from passing with no
  // trail found.
  EXPECT_EQ(trails, 6);
}

TEST_F(HitResolutionTest, SpreadOffsetsGoOntoWorldXAndY) {
  Equip([](PlayerWeapon& w) { w.spreadFactorMultiplier = 0.02f; });
  AimAtHeight(1.6f);
  world.Step();
  rig.shoot->currentWeapon->fireRate = 0;
  // The two queued values are taken in order, first as the x offset and then as the y offset.
  world.random().Queue({0.1f, -0.05f});
  rig.shoot->AttemptShoot();
  world.Step();
  for (SceneObject* root : world.scene().RootObjects()) {
    if (root->name != "Trail") continue;
    const Vector3 direction = root->transform.forward();
    // The forward has unit length, so the offsets appear scaled down in it. Dividing by z undoes
    // that: (0.1, -0.05, 1) gives back 0.1 and -0.05.
    EXPECT_NEAR(direction.x / direction.z, 0.1f, 1e-3);
    EXPECT_NEAR(direction.y / direction.z, -0.05f, 1e-3);
  }
}

}  // namespace
}  // namespace rw
