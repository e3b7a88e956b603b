#include <gtest/gtest.h>

#include <set>
#include <string>

#include "app/game_components.h"
#include "platform/content.h"
#include "support/world.h"
#include "weapons/player_weapon.h"
#include "weapons/weapon_pickup.h"

namespace rw {
namespace {

struct Entry {
  int id;
  const char* file;
  int slot;  // 1 primary, 2 secondary, 3 melee
};

// The shipped weapon table: ids 1 to 13, the empty hands at 0.
constexpr Entry kTable[] = {
    {1, "smg", 1},           {2, "pistol", 2},
    {3, "knife", 3},         {4, "pump_shotgun", 1},
    {5, "assault_rifle", 1}, {6, "burst_rifle", 1},
    {7, "revolver", 2},      {8, "marksman_rifle", 1},
    {9, "machete", 3},       {10, "compact_pistol", 2},
    {11, "baseball_bat", 3}, {12, "machine_pistol", 2},
    {13, "fire_axe", 3},
};

class WeaponTableContentTest : public ::testing::Test {
 protected:
  WeaponTableContentTest() : library(Registry()) {}

  static const ComponentRegistry& Registry() {
    static const ComponentRegistry registry = [] {
      ComponentRegistry r;
      RegisterGameComponents(r);
      return r;
    }();
    return registry;
  }

  PlayerWeapon& Load(const std::string& path) {
    auto loaded = library.LoadTemplate(path);
    EXPECT_TRUE(loaded.ok()) << (loaded.ok() ? "" : loaded.error().message);
    SceneObject* copy = Instantiate(world.scene(), loaded.value());
    return *copy->GetComponent<PlayerWeapon>();
  }

  ContentLibrary library;
  testing::World world;
};

TEST_F(WeaponTableContentTest, EveryWeaponLoadsWithItsIdAndAWorkingMagazine) {
  std::set<float> fireRates;
  for (const Entry& entry : kTable) {
    PlayerWeapon& weapon = Load(std::string("weapons/") + entry.file);
    EXPECT_EQ(weapon.weaponId, entry.id) << entry.file;
    EXPECT_GT(weapon.magazineSize, 0) << entry.file;
    EXPECT_EQ(weapon.ammoInMag, weapon.magazineSize) << entry.file;
    EXPECT_EQ(weapon.meleeWeapon, entry.slot == 3) << entry.file;
    EXPECT_FALSE(weapon.weaponModels.empty()) << entry.file;
    EXPECT_TRUE(weapon.bloodEffect) << entry.file;
    EXPECT_NE(weapon.shootSoundEffect, nullptr) << entry.file;
    EXPECT_NE(weapon.equipSoundEffect, nullptr) << entry.file;
    EXPECT_NE(weapon.aimWeaponSwayAmount, 0) << entry.file;
    if (weapon.meleeWeapon) {
      EXPECT_TRUE(weapon.colliderDamage) << entry.file;
    } else {
      // Trails start at the muzzle flash, and a view kick of 1.5 degrees or less never moves.
      EXPECT_TRUE(weapon.muzzleFlash) << entry.file;
      EXPECT_GT(weapon.headRecoilAmount, 1.5f) << entry.file;
      EXPECT_NE(weapon.reloadSoundEffect, nullptr) << entry.file;
    }
    fireRates.insert(weapon.fireRateSet);
  }
  EXPECT_GE(fireRates.size(), 10u);  // each weapon paces differently
}

TEST_F(WeaponTableContentTest, TheNamedIdsAreWhatTheGameExpects) {
  EXPECT_FALSE(Load("weapons/assault_rifle").burst);
  EXPECT_EQ(Load("weapons/assault_rifle").weaponId, 5);
  PlayerWeapon& burst = Load("weapons/burst_rifle");
  EXPECT_TRUE(burst.burst);
  EXPECT_EQ(burst.burstAmountSet, 3);
  PlayerWeapon& shotgun = Load("weapons/pump_shotgun");
  EXPECT_GT(shotgun.bulletsPerShot, 1);
  EXPECT_EQ(Load("weapons/empty_hands").magazineSize, 0);
}

TEST_F(WeaponTableContentTest, PickupHoldsOneModelPerWeaponId) {
  auto loaded = library.LoadTemplate("pickups/weapon_pickup");
  ASSERT_TRUE(loaded.ok()) << loaded.error().message;
  SceneObject* copy = Instantiate(world.scene(), loaded.value());
  auto& pickup = *copy->GetComponent<WeaponPickup>();
  ASSERT_EQ(pickup.weapons.size(), std::size(kTable));
  for (const Entry& entry : kTable) {
    pickup.weaponID = entry.id;
    pickup.RefreshGraphics();
    for (std::size_t i = 0; i < pickup.weapons.size(); ++i) {
      EXPECT_EQ(pickup.weapons[i]->activeSelf(), int(i) == entry.id - 1);
    }
  }
  for (const char* path :
       {"pickups/medkit", "effects/blood", "effects/impact", "effects/bullet_trail"}) {
    auto effect = library.LoadTemplate(path);
    EXPECT_TRUE(effect.ok()) << path << ": " << (effect.ok() ? "" : effect.error().message);
  }
}

}  // namespace
}  // namespace rw
