/*
 * Checks what a weapon does with its authored values when it wakes, and that its models are
 * switched as a group. Waking keeps a copy of the counters that play will run down and fills the
 * magazine.
 */
#include <gtest/gtest.h>

#include "support/world.h"
#include "weapons/player_weapon.h"

namespace rw {
namespace {

using testing::World;

TEST(PlayerWeaponTest, CreationCopiesTheAuthoredCountersAndFillsTheMagazine) {
  World world;
  // Must be dormant: the copies are taken by Awaken, so values authored after that would be
  // missed.
  SceneObject& holder = world.scene().CreateDormantObject("Rifle");
  auto& weapon = holder.AddComponent<PlayerWeapon>();
  weapon.fireRate = 0.5f;
  weapon.burstRate = 0.4f;
  weapon.burstAmount = 3;
  weapon.magazineSize = 24;
  world.scene().Awaken(holder);
  EXPECT_FLOAT_EQ(weapon.fireRateSet, 0.5f);
  EXPECT_FLOAT_EQ(weapon.fireRate, 0.5f);  // the cooldown starts full
  EXPECT_FLOAT_EQ(weapon.burstRateSet, 0.4f);
  EXPECT_EQ(weapon.burstAmountSet, 3);
  EXPECT_EQ(weapon.ammoInMag, 24);
}

TEST(PlayerWeaponTest, ModelsAreShownAndHiddenTogether) {
  World world;
  auto& weapon = world.CreateWith<PlayerWeapon>("Pistol");
  SceneObject& slide = world.Create("Slide", &weapon.object());
  SceneObject& grip = world.Create("Grip", &weapon.object());
  // The null sits between two real models to show that it is skipped and does not end the loop.
  weapon.weaponModels = {&slide, nullptr, &grip};
  weapon.ShowModels(false);
  EXPECT_FALSE(slide.activeSelf());
  EXPECT_FALSE(grip.activeSelf());
  weapon.ShowModels(true);
  EXPECT_TRUE(slide.activeSelf());
  EXPECT_TRUE(grip.activeSelf());
}

}  // namespace
}  // namespace rw
