/*
 * Checks a trigger volume that, when the player enters, wakes one list of zombies and damages and
 * switches off another. The fixture builds zombies that are asleep or awake and a group around a
 * given centre. The test moves the player outside, in, out and in again, because the group acts on
 * entry.
 */
#include "waves/zombie_group.h"

#include <gtest/gtest.h>

#include "support/zombie_arena.h"

namespace rw {
namespace {

using testing::World;
using testing::ZombieArena;

class ZombieGroupTest : public ::testing::Test {
 protected:
  /// A hand-placed zombie, asleep until something activates it.
  SceneObject& PlacedZombie(Vector3 position, int health, bool awake) {
    TemplateRef source =
        arena.ZombieTemplate({.author = [health](Zombie& z) { z.health = health; }});
    // Built dormant so that health, position and active state are all set before the zombie wakes.
    SceneObject& zombie = source.get()->BuildDormant(world.scene(), nullptr);
    zombie.transform.SetPosition(position);
    zombie.SetActive(awake);
    world.scene().Awaken(zombie);
    return zombie;
  }

  ZombieGroup& Group(Vector3 center) {
    SceneObject& object = world.Create("Group");
    object.SetLayer(layers::kIgnoreRaycast);
    object.transform.SetPosition(center);
    auto& volume = object.AddComponent<BoxCollider>();
    // Centred on {0, 2, 0} the box spans -2 to 2 in x and z, so a player at z = -15 is outside and
    // one at the origin is inside.
    volume.size = {4, 4, 4};
    volume.isTrigger = true;
    return object.AddComponent<ZombieGroup>();
  }

  World world;
  ZombieArena arena{world};
};

TEST_F(ZombieGroupTest, ThePlayerWakesTheGroupAndPutsTheOtherDown) {
  arena.PlacePlayer({0, 1, -15});
  SceneObject& sleeper = PlacedZombie({5, 0, 10}, 100, false);
  SceneObject& weak = PlacedZombie({-5, 0, 10}, 100, true);
  SceneObject& tough = PlacedZombie({-8, 0, 10}, 150, true);
  ZombieGroup& group = Group({0, 2, 0});
  group.zombies = {&sleeper};
  group.zombiesToDisable = {&weak, &tough};
  group.disableGroup = true;
  world.Step(3);
  EXPECT_FALSE(sleeper.activeSelf());
  // A zombie that is asleep has not looked up its player; that happens when the group activates
  // it.
  EXPECT_EQ(sleeper.GetComponent<Zombie>()->player.get(), nullptr) << "set up while asleep";

  arena.PlacePlayer({0, 1, 0});
  world.Step(2);
  ASSERT_TRUE(sleeper.activeSelf());
  EXPECT_EQ(sleeper.GetComponent<Zombie>()->player.get(), &arena.playerObject->transform);
  EXPECT_TRUE(weak.GetComponent<Zombie>()->dead);
  EXPECT_FALSE(weak.activeSelf());
  EXPECT_FALSE(tough.GetComponent<Zombie>()->dead);
  // The group deals 100 damage: the weak one dies of it, while the tough one keeps 150 - 100 = 50
  // and is switched off alive.
  EXPECT_EQ(tough.GetComponent<Zombie>()->health, 50);
  EXPECT_FALSE(tough.activeSelf());

  // Every entry repeats it, for whatever still exists.
  world.scene().Remove(weak);
  tough.SetActive(true);
  arena.PlacePlayer({0, 1, -15});
  world.Step(2);
  arena.PlacePlayer({0, 1, 0});
  world.Step(2);
  // The second entry takes another 100 from the remaining 50. The removed zombie is still listed
  // and must be passed over.
  EXPECT_TRUE(tough.GetComponent<Zombie>()->dead);
  EXPECT_FALSE(tough.activeSelf());
}

}  // namespace
}  // namespace rw
