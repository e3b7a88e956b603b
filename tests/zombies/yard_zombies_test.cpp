#include <gtest/gtest.h>

#include <algorithm>

#include <glm/geometric.hpp>

#include "platform/content.h"
#include "platform/navigation.h"
#include "platform/physics.h"
#include "player/player.h"
#include "support/game_stage.h"
#include "support/world.h"
#include "waves/zombie_group.h"
#include "weapons/player_shoot.h"
#include "weapons/player_weapon.h"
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
    return Navigation::Of(world.scene())->SamplePosition(spot, 1).position;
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

// A scripted level's group volume kills and hides zombies too tough to die of its blow; a
// hidden zombie's check still runs, but the blows it starts must land nowhere.
TEST_F(YardZombies, AZombieHiddenByAGroupVolumeNoLongerHurtsThePlayer) {
  // The volume appears round the player while the body is still awake from its drop.
  const Vector3 feet = PlayerFeet();
  Zombie& brute = Spawn("zombies/brute", StandingPoint({feet.x, 0, feet.z + 1.5f}), 180);
  SceneObject& volume = world.Create("Group");
  volume.SetLayer(layers::kIgnoreRaycast);
  volume.transform.SetPosition(feet + Vector3{0, 1, 0});
  auto& group = volume.AddComponent<ZombieGroup>();
  group.disableGroup = true;
  group.zombiesToDisable = {Ref<SceneObject>(brute.object())};
  auto& box = volume.AddComponent<BoxCollider>();
  box.size = {3, 3, 3};
  box.isTrigger = true;
  world.StepSeconds(0.1);
  ASSERT_FALSE(brute.object().activeSelf());
  ASSERT_FALSE(brute.dead);
  ASSERT_TRUE(brute.inSight);
  world.StepSeconds(10);
  EXPECT_EQ(player->health, 100);

  // Shown again, it is free to strike: no blow of its hidden time is left pending.
  volume.SetActive(false);
  brute.object().SetActive(true);
  world.StepSeconds(5);
  EXPECT_LT(player->health, 100);
}

// The dead player's body tips over among the zombies that stand round it, reaching further
// than they keep from its centre. They crowd it without striking here (their blows jolt it
// on purpose), so only their bodies could shove it about under the game-over screen.
TEST_F(YardZombies, ZombiesCrowdingTheDeadPlayerDoNotShoveTheBodyAbout) {
  world.StepSeconds(1);
  const Vector3 feet = PlayerFeet();
  for (Vector3 offset : {Vector3{0, 0, 4}, Vector3{3, 0, -3}, Vector3{-3, 0, -3}}) {
    Zombie& zombie = Spawn("zombies/walker", StandingPoint(feet + offset), 0);
    zombie.attackDistance = 0;
    zombie.TakeDamage(0, false);  // alerted, as by a shot that missed its mark
  }
  world.StepSeconds(4);  // they stand round the player
  player->TakeDamage(100);
  world.StepSeconds(3);  // tipped over among them
  const Vector3 lying = PlayerFeet();
  float furthest = 0;
  for (int frame = 0; frame < 600; ++frame) {
    world.Step();
    const Vector3 moved = PlayerFeet() - lying;
    furthest = std::max(furthest, glm::length(Vector3{moved.x, 0, moved.z}));
  }
  EXPECT_LT(furthest, 0.1f);
}

// Once the corpse has settled and frozen, shots pass over it to whatever lies behind.
TEST_F(YardZombies, AFrozenCorpseNoLongerStopsShots) {
  world.StepSeconds(1);
  const Vector3 feet = PlayerFeet();
  Zombie& zombie = Spawn("zombies/walker", StandingPoint({feet.x, 0, feet.z + 4}), 180);
  world.StepSeconds(0.5);
  zombie.TakeDamage(10000, false);
  for (int frame = 0; frame < 360 && !zombie.ragdollRbs[0]->isKinematic; ++frame) world.Step();
  ASSERT_TRUE(zombie.ragdollRbs[0]->isKinematic) << "the corpse froze";
  ASSERT_TRUE(zombie.object().activeInHierarchy()) << "and is not removed yet";

  auto* shoot = playerObject->GetComponent<PlayerShoot>();
  const Vector3 from = shoot->shootStart->position();
  int blocked = 0;
  for (Collider* part : zombie.object().GetComponentsInChildren<Collider>()) {
    const Vector3 through = part->transform().position();
    const auto hit =
        PhysicsWorld::Of(world.scene()).Raycast(from, through - from, 50, shoot->shootMask);
    if (hit && &hit->collider->object().transform.root() == &zombie.transform()) ++blocked;
  }
  EXPECT_EQ(blocked, 0);
}

// A shot at a corpse's head pushes the head: it lies elsewhere than on a corpse left alone.
TEST(YardCorpses, AHeadShotPushesTheCorpsesHead) {
  auto headAfterTheCorpseLies = [](bool shootTheHead) {
    World world;
    GameStage stage(world.scene());
    EXPECT_FALSE(stage.loader->LoadNow("Yard").has_value());
    world.StepSeconds(1);
    SceneObject* playerObject = world.scene().FindWithTag("Player");
    const Vector3 feet = playerObject->transform.position();
    const Vector3 at =
        Navigation::Of(world.scene())->SamplePosition({feet.x, 0, feet.z + 4}, 1).position;
    SceneObject* walker = Instantiate(
        world.scene(), stage.content.LoadTemplate("zombies/walker").value(), at, Euler(0, 180, 0));
    Zombie& zombie = *walker->GetComponent<Zombie>();
    world.StepSeconds(0.5);
    zombie.TakeDamage(10000, false);
    world.StepSeconds(0.2);
    if (shootTheHead) {
      auto* shoot = playerObject->GetComponent<PlayerShoot>();
      shoot->SwitchWeapon(shoot->EquippedWeapon(1));
      PlayerWeapon& rifle = *shoot->currentWeapon;
      rifle.spreadFactorMultiplier = 0;
      rifle.fireRate = 0;
      shoot->shootStart->LookAt(zombie.zombieHead->position());
      shoot->AttemptShoot();
    }
    world.StepSeconds(0.5);
    return zombie.zombieHead->position();
  };
  const Vector3 pushed = headAfterTheCorpseLies(true);
  const Vector3 alone = headAfterTheCorpseLies(false);
  EXPECT_GT(glm::distance(pushed, alone), 0.01f);
}

}  // namespace
}  // namespace rw
