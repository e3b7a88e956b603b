#include <gtest/gtest.h>

#include "platform/content.h"
#include "platform/navigation.h"
#include "platform/physics.h"
#include "player/player.h"
#include "support/game_stage.h"
#include "support/world.h"
#include "zombies/zombie.h"

namespace rw {
namespace {

using testing::GameStage;
using testing::World;

// The shipped Yard with its shipped player and the shipped zombie templates.
class YardZombies : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(stage.loader->LoadNow("Yard").has_value());
    world.Step();
    playerObject = world.scene().FindWithTag("Player");
    ASSERT_NE(playerObject, nullptr);
    player = playerObject->GetComponent<Player>();
    ASSERT_NE(player, nullptr);
  }

  /// A copy of a shipped zombie template standing at `at`, facing `yaw` degrees.
  Zombie& Spawn(const std::string& path, Vector3 at, float yaw) {
    ContentResult<TemplateRef> loaded = stage.content.LoadTemplate(path);
    if (!loaded.ok()) throw std::runtime_error(loaded.error().message);
    SceneObject* zombie = Instantiate(world.scene(), loaded.value(), at, Euler(0, yaw, 0));
    PhysicsWorld::Of(world.scene()).SyncTransforms();
    return *zombie->GetComponent<Zombie>();
  }

  /// Where a zombie walking at `spot` stands: on the navigation mesh.
  Vector3 StandingPoint(Vector3 spot) {
    return world.scene().FindSystem<Navigation>()->SamplePosition(spot, 1).position;
  }

  Vector3 PlayerFeet() const { return playerObject->transform.position(); }

  World world;
  GameStage stage{world.scene()};
  SceneObject* playerObject = nullptr;
  Player* player = nullptr;
};

// A walking zombie stands on the navigation mesh, a little above the ground the player
// stands on: a sight ray aimed at the player's feet runs into the ground.
TEST_F(YardZombies, AZombieNoticesAPlayerStandingInFrontOfIt) {
  world.StepSeconds(1);  // the player settles on the ground
  const Vector3 feet = PlayerFeet();
  Zombie& zombie = Spawn("zombies/walker", StandingPoint({feet.x, 0, feet.z + 5}), 180);
  world.StepSeconds(1.5);
  EXPECT_TRUE(zombie.inSight);
}

// The waves enter by the gates, further than a zombie of the default sight could see.
TEST_F(YardZombies, AnIdlePlayerAtTheSpawnPointIsFoundAndStruck) {
  for (int second = 0; second < 300 && player->health == 100; ++second) world.StepSeconds(1);
  EXPECT_LT(player->health, 100);
}

// In contact the zombie measures from its feet to the body's centre, inside the band where
// it looks again every frame, not in the gap below 1 m where it keeps a slow rhythm.
TEST_F(YardZombies, AZombieInContactStrikesAgainAsSoonAsItsLastBlowIsOver) {
  world.StepSeconds(1);
  const Vector3 feet = PlayerFeet();
  Zombie& zombie = Spawn("zombies/walker", StandingPoint({feet.x, 0, feet.z + 6}), 180);
  zombie.TakeDamage(0, false);  // alerted, as by a shot that missed its mark
  const double blow = zombie.attackDelayTime + zombie.attackTime;
  std::vector<double> hits;
  for (int health = player->health; hits.size() < 3 && world.time().time < 30; world.Step()) {
    if (player->health < health) hits.push_back(world.time().time);
    health = player->health;
  }
  ASSERT_EQ(hits.size(), 3u);
  for (std::size_t i = 1; i < hits.size(); ++i) {
    EXPECT_LT(hits[i] - hits[i - 1], blow + 0.1) << "blow " << i;
  }
}

}  // namespace
}  // namespace rw
