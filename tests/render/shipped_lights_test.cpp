/*
 * Loads the game's own scenes and checks their lighting: pickups carry a lit glow, the Yard's
 * gates are reached by lamps, and the Hospital's spawn points have a halo above them. These checks
 * walk the scene's objects and need no window. A further test draws the Yard and compares the
 * renderer's count of point lights with the budget of each quality setting. In each case the stage
 * is built on the world first, then the scene is loaded and stepped before anything is examined.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "gl_fixture.h"
#include "platform/rendering.h"
#include "state/player_initilization.h"
#include "support/game_stage.h"

namespace rw {
namespace {

using testing::GameStage;
using testing::GlRenderTest;

// The scene's point lights whose reach takes in `at`.
int LampsReaching(Scene& scene, Vector3 at) {
  int reaching = 0;
  for (SceneObject* root : scene.RootObjects()) {
    for (Light* light : root->GetComponentsInChildren<Light>()) {
      // The range is cut to 80 percent, so a lamp that barely touches the spot does not count:
      // with a range of 10 it must stand nearer than 8.
      if (light->type == LightType::Point && light->isActiveAndEnabled() &&
          glm::distance(light->transform().position(), at) < light->range * 0.8f) {
        ++reaching;
      }
    }
  }
  return reaching;
}

bool HasLitGlow(SceneObject& object) {
  for (Glow* glow : object.GetComponentsInChildren<Glow>()) {
    // One visible glow anywhere under the object is enough; a glow of zero size or zero alpha
    // counts as unlit.
    if (glow->isActiveAndEnabled() && glow->size > 0 && glow->color.a > 0) return true;
  }
  return false;
}

// A lit halo straight over `at`, within head height and a lamp's.
bool GlowOver(Scene& scene, Vector3 at) {
  for (SceneObject* root : scene.RootObjects()) {
    for (Glow* glow : root->GetComponentsInChildren<Glow>()) {
      // The sideways offset is measured on x and z alone, and height separately. Over a spawn at y
      // = 0, a glow at 2.5 counts, while one at 1.2 or 4.5 does not.
      const Vector3 p = glow->transform().position();
      if (glow->isActiveAndEnabled() && glow->color.a > 0 &&
          glm::distance(Vector2(p.x, p.z), Vector2(at.x, at.z)) < 0.5f && p.y > at.y + 1.5f &&
          p.y < at.y + 4) {
        return true;
      }
    }
  }
  return false;
}

TEST(ShippedLights, EveryPickupGlowsAndEveryWayZombiesComeInIsMarked) {
  for (const std::string scene : {"Yard", "Hospital"}) {
    SCOPED_TRACE(scene);
    testing::World world;
    GameStage stage(world.scene());
    // LoadNow returns an error when it fails, so an empty result means the scene loaded.
    ASSERT_FALSE(stage.loader->LoadNow(scene).has_value());
    world.Step();
    std::vector<SceneObject*> pickups = world.scene().FindAllWithTag("MedKitPickup");
    for (SceneObject* weapon : world.scene().FindAllWithTag("WeaponPickup"))
      pickups.push_back(weapon);
    // Without a minimum count, a renamed tag would leave the loop below with nothing to check and
    // the test would pass.
    ASSERT_GE(pickups.size(), 4u);
    for (SceneObject* pickup : pickups) {
      EXPECT_TRUE(HasLitGlow(*pickup)) << pickup->name << " at " << pickup->transform.position().x
                                       << ", " << pickup->transform.position().z;
    }
  }

  testing::World world;
  GameStage stage(world.scene());
  ASSERT_FALSE(stage.loader->LoadNow("Yard").has_value());
  world.Step();
  SceneObject* gates = world.scene().Find("SpawnPoints");
  ASSERT_NE(gates, nullptr);
  // Guards the loop below in the same way: no gates would mean no checks.
  ASSERT_FALSE(gates->transform.children().empty());
  for (const SceneObject* gate : gates->transform.children()) {
    EXPECT_GE(LampsReaching(world.scene(), gate->transform.position()), 1)
        << "no lamp lights the Yard's gate at " << gate->name;
  }

  testing::World hospital;
  GameStage hospitalStage(hospital.scene());
  ASSERT_FALSE(hospitalStage.loader->LoadNow("Hospital").has_value());
  hospital.Step();
  SceneObject* rooms = hospital.scene().Find("Rooms");
  ASSERT_NE(rooms, nullptr);
  // Two levels deep: the children of "Rooms" are the rooms, and each room's children are its spawn
  // points.
  for (const SceneObject* room : rooms->transform.children()) {
    for (SceneObject* spawn : room->transform.children()) {
      EXPECT_TRUE(GlowOver(hospital.scene(), spawn->transform.position()))
          << room->name << "/" << spawn->name;
    }
  }
}

// Adds nothing to the fixture but a suite name, which also names the pictures DrawFrame writes.
class ShippedLightBudget : public GlRenderTest {};

// The settings screen's choice, applied as it applies it, lights a frame with no more lamps
// than the level's budget, and with all of it where more lamps reach the view.
TEST_F(ShippedLightBudget, EachStoredQualityLightsTheYardWithItsBudgetOfLamps) {
  GameStage stage(world->scene(), {kWidth, kHeight});
  ASSERT_FALSE(stage.loader->LoadNow("Yard").has_value());
  world->Step(3);
  auto* startUp = world->scene().Find("LevelStartUp")->GetComponent<PlayerInitilization>();
  // The highest setting has the largest budget, 8, so this frame gives the best count of lamps in
  // view. The count is itself capped at 8, which does no harm, since no expected value goes above
  // that.
  startUp->SetGraphicsQuality(3);
  DrawFrame();
  const int inView = stats().pointLights;
  ASSERT_GE(inView, 4) << "the spawn's view needs more lamps than the middle budgets";
  constexpr std::array<int, 4> kBudgets{2, 2, 4, 8};
  for (const int stored : {0, 1, 2, 3}) {
    SCOPED_TRACE(stored);
    startUp->SetGraphicsQuality(stored);
    DrawFrame();
    const int budget = renderer->quality.current().maxPointLights;
    EXPECT_EQ(budget, kBudgets[stored]);
    // With 5 lamps in view the settings 0 to 3 should draw 2, 2, 4 and 5. Needing at least 4 in
    // view makes the first three budgets bind.
    EXPECT_EQ(stats().pointLights, std::min(budget, inView));
  }
}

}  // namespace
}  // namespace rw
