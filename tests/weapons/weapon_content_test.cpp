/*
 * Loads a player with two weapons from scene text and checks that references, lists and plain
 * values arrive in the components. It also covers values the text leaves out, which come from
 * defaults or from other fields, and ends by switching to the loaded rifle.
 */
#include <gtest/gtest.h>

#include "app/game_components.h"
#include "platform/content.h"
#include "player/player.h"
#include "support/world.h"
#include "weapons/player_shoot.h"
#include "weapons/player_weapon.h"

namespace rw {
namespace {

TEST(WeaponContentTest, PlayerAndWeaponTableLoadFromSceneText) {
  ComponentRegistry registry;
  RegisterGameComponents(registry);
  ContentLibrary library(registry);
  testing::World world;
  const auto error = library.LoadSceneText(world.scene(), R"({"objects": [
    {"name": "Player", "tag": "Player", "components": [
      {"type": "Player", "fields": {"regenerateHealth": true, "playerShoot": "@Player"}},
      {"type": "PlayerShoot", "fields": {
        "player": "@Player", "equippedWeapons": [0, 1, 0, 0], "totalAmmo": 120,
        "weapons": ["@Player/Hands", "@Player/Rifle"], "currentWeapon": "@Player/Hands",
        "shootMask": [0, 9]}}],
     "children": [
      {"name": "Hands", "components": [{"type": "PlayerWeapon", "fields": {"magazineSize": 0}}]},
      {"name": "Rifle", "components": [{"type": "PlayerWeapon", "fields": {
        "weaponName": "Rifle", "weaponId": 5, "fireRate": 0.1, "magazineSize": 30,
        "pitchRange": [0.9, 1.1], "shootSoundEffect": "rifle_shot"}}]}]}
  ]})",
                                           "player.json");
  ASSERT_FALSE(error) << error->message;
  SceneObject* root = world.scene().Find("Player");
  ASSERT_NE(root, nullptr);
  auto* shoot = root->GetComponent<PlayerShoot>();
  ASSERT_EQ(shoot->weapons.size(), 2u);
  EXPECT_EQ(shoot->totalAmmo, 120);
  // The text sets no slot, so this is the default.
  EXPECT_EQ(shoot->currentWeaponSlot, 1);
  EXPECT_TRUE(shoot->shootMask.Contains(9));
  PlayerWeapon& rifle = *shoot->weapons[1];
  EXPECT_EQ(rifle.weaponId, 5);
  // Neither fireRateSet nor ammoInMag is in the text: they follow from fireRate 0.1 and
  // magazineSize 30.
  EXPECT_FLOAT_EQ(rifle.fireRateSet, 0.1f);
  EXPECT_EQ(rifle.ammoInMag, 30);
  EXPECT_NE(rifle.shootSoundEffect, nullptr);
  EXPECT_TRUE(root->GetComponent<Player>()->regenerateHealth);
  // The argument is the position in the weapons list, not the rifle's weaponId of 5.
  shoot->SwitchWeapon(1);
  EXPECT_EQ(shoot->currentWeapon.get(), &rifle);
}

}  // namespace
}  // namespace rw
