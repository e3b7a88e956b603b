/*
 * Loads the player template from the content library and checks that the resulting rig is wired up
 * and works in a running scene. LoadRig instantiates a new copy for each test. Some tests inspect
 * references and tables as loaded, others step the world to see firing and the game over screen
 * respond.
 */
#include <gtest/gtest.h>

#include "app/game_components.h"
#include "platform/animation.h"
#include "platform/content.h"
#include "platform/physics.h"
#include "platform/rendering.h"
#include "platform/ui.h"
#include "player/player.h"
#include "support/world.h"
#include "weapons/aim_direction.h"
#include "weapons/collider_damage.h"
#include "weapons/player_shoot.h"
#include "weapons/player_weapon.h"
#include "weapons/weapon_sway.h"

namespace rw {
namespace {

class PlayerRigContentTest : public ::testing::Test {
 protected:
  // The library is built on the registry, so the registry is declared first. Component types are
  // registered here, before a test can load a template that names them.
  PlayerRigContentTest() : library(registry) {
    RegisterGameComponents(registry);
    world.scene().AddSystem<Animation>();
  }

  SceneObject& LoadRig() {
    auto loaded = library.LoadTemplate("player/player");
    if (!loaded.ok()) {
      // A fatal assertion needs a function returning void, so this records the failure and returns
      // an empty object to satisfy the reference return type.
      ADD_FAILURE() << loaded.error().message;
      return world.Create("Missing rig");
    }
    return *Instantiate(world.scene(), loaded.value());
  }

  ComponentRegistry registry;
  ContentLibrary library;
  testing::World world;
};

TEST_F(PlayerRigContentTest, RigCarriesTheWeaponTableInIdOrder) {
  SceneObject& rig = LoadRig();
  auto* shoot = rig.GetComponent<PlayerShoot>();
  ASSERT_NE(shoot, nullptr);
  ASSERT_EQ(shoot->weapons.size(), 14u);
  for (std::size_t id = 0; id < shoot->weapons.size(); ++id) {
    ASSERT_TRUE(shoot->weapons[id]) << id;
    // Weapon ids serve as indexes into this table, so an entry out of place would make an id
    // select the wrong weapon.
    EXPECT_EQ(shoot->weapons[id]->weaponId, int(id));
  }
  EXPECT_EQ(shoot->equippedWeapons, (std::vector<int>{0, 5, 2, 3}));
  EXPECT_TRUE(shoot->hitMarker);
  EXPECT_TRUE(shoot->ammoText);
  EXPECT_TRUE(shoot->crosshairDist);
  auto* player = rig.GetComponent<Player>();
  EXPECT_EQ(player->maleHurt.size(), 4u);
  // The size is asserted first because the entries below are read by index. Their order is part of
  // the check, and the casts identify the concrete component types.
  ASSERT_EQ(player->disableOnDeath.size(), 5u);
  EXPECT_EQ(player->disableOnDeath[0].get(), shoot);
  EXPECT_NE(dynamic_cast<WeaponSway*>(player->disableOnDeath[1].get()), nullptr);
  EXPECT_NE(dynamic_cast<AimDirection*>(player->disableOnDeath[2].get()), nullptr);
  EXPECT_TRUE(player->statisticsText3);
  EXPECT_EQ(player->healthText->text, "100");
}

TEST_F(PlayerRigContentTest, RigFiresItsPrimaryAndShowsOnlyTheWeaponInHand) {
  SceneObject& rig = LoadRig();
  auto* shoot = rig.GetComponent<PlayerShoot>();
  shoot->SwitchWeapon(shoot->EquippedWeapon(1));
  PlayerWeapon& rifle = *shoot->currentWeapon;
  EXPECT_EQ(rifle.weaponName, "Assault Rifle");
  EXPECT_TRUE(rifle.weaponModels[0]->activeInHierarchy());
  // Weapon 2 is also in the equipped list, so this shows that being equipped is not enough for a
  // model to be visible.
  EXPECT_FALSE(shoot->weapons[2]->weaponModels[0]->activeInHierarchy());
  // The fire stick writes the request every frame from its touch; hold fire directly instead.
  world.scene().Find("Player/HUD/Playing/ShootJoystick")->SetActive(false);
  shoot->shooting = true;
  // The flash is short-lived, so frames with particles are counted over 60 steps instead of
  // testing one chosen frame.
  int framesWithFlash = 0;
  for (int frame = 0; frame < 60; ++frame) {
    world.Step();
    if (rifle.muzzleFlash->particleCount() > 0) ++framesWithFlash;
  }
  ASSERT_TRUE(rifle.muzzleFlash->object().activeInHierarchy());
  EXPECT_GT(framesWithFlash, 0);
  EXPECT_LT(rifle.ammoInMag, 30);
  // The reserve still reads 90 because shots come out of the magazine. The exact number of rounds
  // fired is left open.
  EXPECT_EQ(shoot->ammoText->text, std::to_string(rifle.ammoInMag) + "/90");
}

TEST_F(PlayerRigContentTest, GameOverScreenOpensOnDeath) {
  SceneObject& rig = LoadRig();
  auto* player = rig.GetComponent<Player>();
  world.Step();
  // More than the 100 health the rig starts with, so one hit is enough to kill.
  player->TakeDamage(150);
  world.Step(3);
  SceneObject* gameOver = world.scene().Find("Player/HUD/GameOver");
  ASSERT_NE(gameOver, nullptr);
  // This needs the parents to be active as well, while activeSelf below reads only the object's
  // own flag. The button is therefore switched off itself and not merely hidden by a parent.
  EXPECT_TRUE(gameOver->activeInHierarchy());
  EXPECT_FALSE(world.scene().Find("Player/HUD/Playing")->activeSelf());
  // No video service in this scene: the second life is not offered.
  EXPECT_FALSE(world.scene().Find("Player/HUD/GameOver/SecondLifeButton")->activeSelf());
}

TEST_F(PlayerRigContentTest, EveryBladeStrikesForTheRigsOwnHandler) {
  SceneObject& rig = LoadRig();
  auto* shoot = rig.GetComponent<PlayerShoot>();
  ASSERT_NE(shoot, nullptr);
  int blades = 0;
  for (const Ref<PlayerWeapon>& weapon : shoot->weapons) {
    if (!weapon || !weapon->meleeWeapon) continue;
    ++blades;
    SCOPED_TRACE(weapon->weaponName);
    ASSERT_TRUE(weapon->colliderDamage);
    // Compares identity, not just presence: a blade must refer to the PlayerShoot of this very
    // instance, or its strikes would be handled elsewhere.
    EXPECT_EQ(weapon->colliderDamage->playerShoot.get(), shoot);
  }
  // Pins the count so that the loop cannot pass by finding no melee weapons.
  EXPECT_EQ(blades, 4);
}

}  // namespace
}  // namespace rw
