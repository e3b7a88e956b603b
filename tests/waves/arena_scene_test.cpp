/*
 * Plays zombie waves in the loaded ZombieArena scene and checks where zombies appear, how kills
 * are counted and when the next wave comes. The fixture loads the scene for each test, steps a
 * frame so that navigation exists, then finds the player and the adaptive manager by tag. Tests
 * advance simulated time, then read zombies, counters and HUD texts.
 */
#include <gtest/gtest.h>

#include "app/game_components.h"
#include "menus/game_manager.h"
#include "platform/animation.h"
#include "platform/content.h"
#include "platform/navigation.h"
#include "platform/ui.h"
#include "support/world.h"
#include "waves/adaptive_zombie_spawner_manager.h"
#include "waves/zombie_spawner_manager.h"
#include "zombies/zombie.h"

namespace rw {
namespace {

using testing::World;

// The authored arena: two rooms split by a wall with a doorway, the room-adaptive manager
// running real zombie templates on the real navigation mesh and physics.
class ArenaSceneTest : public ::testing::Test {
 protected:
  // GameManager::wave is static and outlives a test, so it is reset first. Components are
  // registered before LoadScene needs them. Failures throw because gtest's fatal assertions cannot
  // be used in a constructor.
  ArenaSceneTest() {
    GameManager::wave = 1;
    RegisterGameComponents(registry);
    Scene& scene = world.scene();
    scene.AddSystem<Animation>();
    auto error = content.LoadScene(scene, "ZombieArena");
    if (error) throw std::runtime_error(error->message);
    world.Step();  // the scene builds its navigation mesh on its first frame
    if (!Navigation::Of(scene)->SamplePosition({0, 0, 0}, 1).hit) {
      throw std::runtime_error("the arena has no navigation mesh");
    }
    player = scene.FindWithTag("Player");
    manager = scene.FindWithTag("AdaptiveZombieSpawnerManager")
                  ->GetComponent<AdaptiveZombieSpawnerManager>();
  }

  std::vector<Zombie*> Zombies() {
    std::vector<Zombie*> found;
    for (SceneObject* object : world.scene().FindAllWithTag("Zombie")) {
      found.push_back(object->GetComponent<Zombie>());
    }
    return found;
  }

  void MovePlayer(Vector3 position) {
    player->transform.SetPosition(position);
    world.Step(2);
  }

  ComponentRegistry registry;
  World world;
  // Must stay declared after registry: members are initialised in declaration order and this one
  // is built from it.
  ContentLibrary content{registry};
  SceneObject* player = nullptr;
  AdaptiveZombieSpawnerManager* manager = nullptr;
};

TEST_F(ArenaSceneTest, ZombiesAppearInThePlayersRoomAndHuntThePlayer) {
  ASSERT_NE(manager, nullptr);
  // The wave starts after 1 s and zombies follow 0.5 s apart, at 1.5, 2.0 and 2.5 s; the extra 0.1
  // s keeps the count off a frame boundary.
  world.StepSeconds(1 + 3 * 0.5 + 0.1);
  ASSERT_EQ(Zombies().size(), 3u);
  for (Zombie* zombie : Zombies()) {
    const Vector3 at = zombie->transform().position();
    EXPECT_LT(at.x, 0) << "spawned in the west hall";
    EXPECT_NE(glm::round(at.x), -3) << "at the boarded-up spawn point";
  }
  EXPECT_EQ(manager->zombieCountText->text, "ZOMBIES ALIVE: 3");

  MovePlayer({15, 1, 0});
  EXPECT_EQ(manager->currentRoom, 1);
  EXPECT_EQ(manager->roomText->text, "EAST YARD");
  world.StepSeconds(2 * 0.5);
  std::vector<Zombie*> zombies = Zombies();
  ASSERT_EQ(zombies.size(), 5u);
  EXPECT_GT(zombies[4]->transform().position().x, 0) << "the rest of the batch follows";
  EXPECT_EQ(manager->waveText->text, "WAVE 1");
}

TEST_F(ArenaSceneTest, KillingTheWholeWaveBringsTheNextOne) {
  world.StepSeconds(1 + 5 * 0.5 + 0.1);
  for (Zombie* zombie : Zombies()) zombie->TakeDamage(1000, false);
  world.StepSeconds(5 * 0.5 + 0.1);
  EXPECT_EQ(manager->zombiesKilled, 5);
  for (Zombie* zombie : Zombies()) {
    // Corpses of the first batch are still in the scene and tagged, so they are passed over.
    if (!zombie->dead) zombie->TakeDamage(1000, false);
  }
  EXPECT_EQ(manager->zombieKillCountText->text, "ZOMBIES KILLED: 10");
  // The next wave comes about 4 s after the last kill.
  world.StepSeconds(4.5);
  EXPECT_EQ(manager->wave, 2);
  EXPECT_EQ(GameManager::wave, 2);
  // Corpses are gone 7 s after death.
  world.StepSeconds(3);
  for (Zombie* zombie : Zombies()) EXPECT_FALSE(zombie->dead);
}

TEST_F(ArenaSceneTest, TheFixedSpawnerUsesItsOwnPoints) {
  // The adaptive manager has to go first, or its zombies would be counted with the fixed
  // spawner's.
  world.scene().Remove(manager->object());
  world.Step();
  SceneObject* fixed = world.scene().Find("FixedWaves");
  ASSERT_NE(fixed, nullptr);
  fixed->SetActive(true);
  world.StepSeconds(1 + 5 * 0.5 + 0.1);
  ASSERT_EQ(Zombies().size(), 5u);
  EXPECT_EQ(fixed->GetComponent<ZombieSpawnerManager>()->totalZombieCount, 5);
  for (Zombie* zombie : Zombies()) zombie->Die();
  EXPECT_EQ(fixed->GetComponent<ZombieSpawnerManager>()->zombiesKilled, 5);
}

}  // namespace
}  // namespace rw
