#include <gtest/gtest.h>

#include "controls/rigidbody_first_person_controller.h"
#include "platform/navigation.h"
#include "support/game_stage.h"
#include "support/world.h"
#include "waves/zombie_spawner_manager.h"

namespace rw {
namespace {

using testing::GameStage;
using testing::World;

class YardContent : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(stage.loader->LoadNow("Yard").has_value());
    world.Step();
  }
  World world;
  GameStage stage{world.scene()};
};

TEST_F(YardContent, EverySpawnPointStandsOnTheNavigationMeshInsideTheWalls) {
  const Navigation* navigation = world.scene().FindSystem<Navigation>();
  ASSERT_NE(navigation, nullptr);
  EXPECT_FALSE(navigation->navMesh().empty());
  const auto* waves =
      world.scene().FindWithTag("ZombieSpawnerManager")->GetComponent<ZombieSpawnerManager>();
  ASSERT_GE(waves->zombieSpawners.size(), 6u);
  for (const Ref<Transform>& spawner : waves->zombieSpawners) {
    ASSERT_TRUE(spawner);
    const Vector3 at = spawner->position();
    EXPECT_LT(std::max(std::abs(at.x), std::abs(at.z)), 30.0f) << spawner->object().name;
    const NavMeshHit hit = navigation->SamplePosition(at, 0.5f);
    EXPECT_TRUE(hit.hit) << spawner->object().name;
  }
  EXPECT_TRUE(waves->infiniteWaves);
}

TEST_F(YardContent, WalkingIntoTheLadderPutsThePlayerOnIt) {
  SceneObject* player = world.scene().FindWithTag("Player");
  auto* body = player->GetComponent<RigidbodyFirstPersonController>();
  ASSERT_NE(body, nullptr);
  SceneObject* volume = world.scene().Find("Level/Ladder/ClimbVolume");
  ASSERT_NE(volume, nullptr);
  player->transform.SetPosition(volume->transform.position() * Vector3{1, 0, 1} +
                                Vector3{-0.2f, 0.05f, 0});
  world.StepSeconds(0.5);
  EXPECT_TRUE(body->onLadder);
}

}  // namespace
}  // namespace rw
