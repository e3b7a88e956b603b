/*
 * Checks the Yard as loaded: spawn points, navigation settings, the ladder and the pickups. Most
 * tests share a fixture that loads the level and plays its first frame, which builds the
 * navigation mesh. The settings test loads the level itself, because it has to change the settings
 * before that frame. The geometric checks ask the same physics and navigation systems that the
 * level runs on.
 */
#include <gtest/gtest.h>

#include "controls/rigidbody_first_person_controller.h"
#include "platform/log.h"
#include "platform/navigation.h"
#include "platform/physics.h"
#include "support/game_stage.h"
#include "support/world.h"
#include "waves/zombie_spawner_manager.h"
#include "weapons/player_shoot.h"

namespace rw {
namespace {

using testing::GameStage;
using testing::World;

// Loads the Yard and plays one frame before each test, so the navigation mesh exists when the test
// body begins.
class YardContent : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(stage.loader->LoadNow("Yard").has_value());
    world.Step();
  }
  World world;
  // Declared after `world`, whose scene it takes: members are built in this order and destroyed in
  // reverse.
  GameStage stage{world.scene()};
};

TEST_F(YardContent, EverySpawnPointStandsOnTheNavigationMeshInsideTheWalls) {
  const Navigation* navigation = Navigation::Of(world.scene());
  ASSERT_NE(navigation, nullptr);
  EXPECT_FALSE(navigation->navMesh().empty());
  const auto* waves =
      world.scene().FindWithTag("ZombieSpawnerManager")->GetComponent<ZombieSpawnerManager>();
  ASSERT_GE(waves->zombieSpawners.size(), 6u);
  for (const Ref<Transform>& spawner : waves->zombieSpawners) {
    ASSERT_TRUE(spawner);
    const Vector3 at = spawner->position();
    // Compares the larger of the two distances from the origin, which makes the limit a square:
    // (-12, 0, 29) passes and (31, 0, 0) does not.
    EXPECT_LT(std::max(std::abs(at.x), std::abs(at.z)), 30.0f) << spawner->object().name;
    const NavMeshHit hit = navigation->SamplePosition(at, 0.5f);
    EXPECT_TRUE(hit.hit) << spawner->object().name;
  }
  EXPECT_TRUE(waves->infiniteWaves);
}

// Each case must leave the mesh empty and log an error that names the scene, the surface object
// and the reason.
TEST(YardNavigationSettings, ExtremeSettingsAreNamedWithTheSceneInsteadOfOverflowing) {
  struct Case {
    NavMeshSettings settings;
    const char* mentions;
  };
  const Case cases[] = {
      {{.voxelSize = 1e-9f}, "'voxelSize' needs"},
      {{.agentRadius = 1e30f, .voxelSize = 0.2f}, "'agentRadius' needs"},
      // With the voxel size following the radius the grid fits, but nothing is walkable.
      {{.agentRadius = 1e6f, .voxelSize = 0}, "nothing is walkable"},
  };
  // A fresh world for each case, so that the level's first frame is still to come.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mentions);
    World world;
    GameStage stage{world.scene()};
    ASSERT_FALSE(stage.loader->LoadNow("Yard").has_value());
    auto* surface = world.scene().Find("Navigation")->GetComponent<NavMeshSurface>();
    ASSERT_NE(surface, nullptr);
    // Has to come between the load and the first step, while the mesh is still unbuilt.
    surface->settings = c.settings;
    log::LogCapture log;
    world.Step();  // the mesh is built on the level's first frame
    std::string errors;
    for (const log::Line& line : log.lines()) {
      // Keeps errors only, so the phrases below cannot be matched by a line of a lower level.
      if (line.level == log::Level::kError) errors += line.text + "\n";
    }
    EXPECT_NE(errors.find("scene \"Yard\", navigation mesh of 'Navigation': "), std::string::npos)
        << errors;
    EXPECT_NE(errors.find(c.mentions), std::string::npos) << errors;
    EXPECT_TRUE(Navigation::Of(world.scene())->navMesh().empty());
  }
}

TEST_F(YardContent, WalkingIntoTheLadderPutsThePlayerOnIt) {
  SceneObject* player = world.scene().FindWithTag("Player");
  auto* body = player->GetComponent<RigidbodyFirstPersonController>();
  ASSERT_NE(body, nullptr);
  SceneObject* volume = world.scene().Find("Level/Ladder/ClimbVolume");
  ASSERT_NE(volume, nullptr);
  // Takes x and z from the climb volume and drops its height, then sets the player 0.2 m towards
  // -x and 5 cm above the ground.
  player->transform.SetPosition(volume->transform.position() * Vector3{1, 0, 1} +
                                Vector3{-0.2f, 0.05f, 0});
  world.StepSeconds(0.5);
  EXPECT_TRUE(body->onLadder);
}

TEST_F(YardContent, EveryPickupIsWithinReachOfSomewhereThePlayerCanStand) {
  // The pickup probe is a short ray from the player's eyes: anything on the ground, or on
  // top of a stack, cannot be taken however the player looks.
  Scene& scene = world.scene();
  SceneObject* player = scene.FindWithTag("Player");
  auto* shoot = player->GetComponentInChildren<PlayerShoot>();
  ASSERT_TRUE(shoot && shoot->shootStart);
  // The eyes' offset from the player's position in the loaded pose, added to each candidate
  // standing place below.
  const Vector3 eye = shoot->shootStart->position() - player->transform.position();
  constexpr float kReach = 1.0f;  // metres, as the probe reaches
  PhysicsWorld& physics = PhysicsWorld::Of(scene);
  const LayerMask solids = LayerMask::Of({layers::kDefault});
  // Where a player's capsule (0.4 m round) fits on open ground.
  auto standsAt = [&](Vector3 feet) {
    // The ray starts 0.3 m above the feet and is 0.5 m long, so it finds ground down to 0.2 m
    // below them. Ground at 0.05 m or higher is refused, which rules out standing on top of
    // things.
    const auto ground = physics.Raycast(feet + Vector3{0, 0.3f, 0}, {0, -1, 0}, 0.5f, solids);
    return ground && ground->point.y < 0.05f &&
           physics.OverlapSphere(feet + Vector3{0, 0.5f, 0}, 0.4f, solids).empty() &&
           physics.OverlapSphere(feet + Vector3{0, 1.3f, 0}, 0.4f, solids).empty();
  };
  SceneObject* pickups = scene.Find("Pickups");
  ASSERT_NE(pickups, nullptr);
  ASSERT_GE(pickups->transform.children().size(), 8u);
  for (SceneObject* pickup : pickups->transform.children()) {
    const Vector3 target = pickup->transform.position();
    bool reachable = false;
    for (int step = 0; step < 48 && !reachable; ++step) {
      // 0.3927 is a sixteenth of a full turn in radians. Step 20 is index 4 of the second ring: 90
      // degrees at a radius of 0.9 m.
      const float angle = (step % 16) * 0.3927f;  // three rings of sixteen around it
      const float radius = 0.8f + 0.1f * float(step / 16);
      const Vector3 feet =
          target * Vector3{1, 0, 1} + radius * Vector3{std::cos(angle), 0, std::sin(angle)};
      if (!standsAt(feet)) continue;
      const Vector3 from = feet + eye;
      // With the feet 0.8 m away on the ground, a one metre ray can bridge at most 0.6 m of
      // height, since 0.8² + 0.6² = 1.
      const auto hit = physics.Raycast(from, target - from, kReach, shoot->weaponPickupMask);
      // The first thing hit must be the pickup itself; another object of the mask in front of it
      // blocks the reach.
      reachable = hit && &hit->collider->object() == pickup;
    }
    EXPECT_TRUE(reachable) << pickup->name << " at " << target.x << ", " << target.y << ", "
                           << target.z;
  }
}

}  // namespace
}  // namespace rw
