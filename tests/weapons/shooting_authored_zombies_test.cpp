/*
 * Plays a rifle kill with the shipped player and walker templates, from loading them to the kill
 * counter. The shooter aims at the head and fires until the walker is dead, then fires once more
 * at the corpse.
 */
#include <gtest/gtest.h>

#include "app/game_components.h"
#include "platform/content.h"
#include "player/player.h"
#include "support/zombie_arena.h"
#include "weapons/player_shoot.h"
#include "weapons/player_weapon.h"
#include "zombies/zombie.h"

namespace rw {
namespace {

// The shipped player rig against a shipped zombie: tags, layers and masks agree.
TEST(ShootingAuthoredZombiesTest, RifleHeadShotsKillAWalkerAndCountOnce) {
  ComponentRegistry registry;
  RegisterGameComponents(registry);
  testing::World world;
  testing::ZombieArena arena(world);
  // The arena's own player stands ten units behind the shipped rig, so it is not between rig and
  // walker.
  arena.PlacePlayer({0, 1, -18});
  ContentLibrary content(registry);

  auto rigTemplate = content.LoadTemplate("player/player");
  ASSERT_TRUE(rigTemplate.ok()) << rigTemplate.error().message;
  SceneObject& rig =
      *Instantiate(world.scene(), rigTemplate.value(), {0, 0, -8}, Quaternion(1, 0, 0, 0));
  auto walkerTemplate = content.LoadTemplate("zombies/walker");
  ASSERT_TRUE(walkerTemplate.ok()) << walkerTemplate.error().message;
  SceneObject& walker =
      *Instantiate(world.scene(), walkerTemplate.value(), {0, 0, 0}, Euler(0, 180, 0));
  // The first shot comes before any world step, so the new positions are handed to physics here.
  PhysicsWorld::Of(world.scene()).SyncTransforms();

  auto* shoot = rig.GetComponent<PlayerShoot>();
  auto* player = rig.GetComponent<Player>();
  auto* zombie = walker.GetComponent<Zombie>();
  ASSERT_TRUE(zombie->zombieHead);
  shoot->SwitchWeapon(shoot->EquippedWeapon(1));
  PlayerWeapon& rifle = *shoot->currentWeapon;
  rifle.spreadFactorMultiplier = 0;

  for (int shot = 0; shot < 10 && !zombie->dead; ++shot) {
    // The aim is renewed for each shot, and a zeroed fireRate lets it fire without a wait.
    shoot->shootStart->LookAt(zombie->zombieHead->position());
    rifle.fireRate = 0;
    shoot->AttemptShoot();
    world.Step();
  }
  EXPECT_TRUE(zombie->dead);
  EXPECT_EQ(player->zombiesKilled, 1);
  EXPECT_GE(player->headShots, 1);
  rifle.fireRate = 0;
  shoot->AttemptShoot();  // the corpse counts no more
  EXPECT_EQ(player->zombiesKilled, 1);
}

}  // namespace
}  // namespace rw
