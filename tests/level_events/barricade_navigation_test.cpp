// Zombies find their way through a doorway of the shipped Hospital only once its rubble
// is gone: the navigation mesh is built again where the rubble stood.

#include <gtest/gtest.h>

#include "level_events/barricade.h"
#include "platform/navigation.h"
#include "player/player.h"
#include "support/shipped_scene.h"

namespace rw {
namespace {

using testing::ShippedScene;

// Either side of the Reception's east door, which the Emergency rubble bars.
const Vector3 kReception{8, 0, -6};
const Vector3 kEmergency{17, 0, -6};

/// Where an agent sent from the Reception to the Emergency has got after `seconds`.
Vector3 WalkThroughTheDoor(ShippedScene& map, double seconds) {
  SceneObject& walker = map.world.Create("Walker");
  walker.transform.SetPosition(kReception);
  auto& agent = walker.AddComponent<NavMeshAgent>();
  agent.speed = 6;
  EXPECT_TRUE(agent.SetDestination(kEmergency));
  map.StepSeconds(seconds);
  const Vector3 reached = walker.transform.position();
  map.world.scene().Remove(walker);
  map.Step();
  return reached;
}

TEST(BarricadeNavigation, ThePathThroughTheDoorwayOpensOnlyOnceTheRubbleIsGone) {
  ShippedScene map("Hospital");
  auto* rubble = map.At("Barricades/EmergencyRubble").GetComponent<Barricade>();
  ASSERT_NE(rubble, nullptr);
  const int tiles = Navigation::Of(map.world.scene())->navMesh().tileCount();

  const Vector3 blocked = WalkThroughTheDoor(map, 4);
  EXPECT_LT(blocked.x, 11.5f) << "the agent stops at the rubble";

  map.vitals().StartRoutine(rubble->Disable());
  map.StepSeconds(0.45);
  EXPECT_LT(WalkThroughTheDoor(map, 0.01).x, 11.5f) << "still standing";
  map.StepSeconds(0.1);
  const Vector3 open = WalkThroughTheDoor(map, 4);
  EXPECT_LT(glm::distance(open, kEmergency), 1.0f);
  EXPECT_EQ(Navigation::Of(map.world.scene())->navMesh().tileCount(), tiles);
}

TEST(BarricadeNavigation, AZombieOnItsWayWhenTheRubbleGoesWalksOnThrough) {
  ShippedScene map("Hospital");
  SceneObject& walker = map.world.Create("Walker");
  walker.transform.SetPosition(kReception);
  auto& agent = walker.AddComponent<NavMeshAgent>();
  agent.speed = 6;
  ASSERT_TRUE(agent.SetDestination(kEmergency));
  map.StepSeconds(2);
  map.vitals().StartRoutine(
      map.At("Barricades/EmergencyRubble").GetComponent<Barricade>()->Disable());
  map.StepSeconds(4);
  EXPECT_LT(glm::distance(walker.transform.position(), kEmergency), 1.0f);
}

}  // namespace
}  // namespace rw
