// The shipped Hospital as authored: rooms with spawn points on the mesh, rubble between
// them at rising prices that a player can walk up to in the order the points allow, and
// pickups in the rooms the rubble closes off.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "level_events/barricade.h"
#include "platform/navigation.h"
#include "platform/physics.h"
#include "player/player.h"
#include "support/shipped_scene.h"
#include "waves/adaptive_spawner.h"
#include "waves/adaptive_zombie_spawner_manager.h"

namespace rw {
namespace {

using testing::ShippedScene;

// Dereferences the lookup without a check, so the map must hold an object with this tag and
// component.
AdaptiveZombieSpawnerManager& Manager(ShippedScene& map) {
  return *map.world.scene()
              .FindWithTag("AdaptiveZombieSpawnerManager")
              ->GetComponent<AdaptiveZombieSpawnerManager>();
}

// Whether a point lies in the room's collider box. The extents are half sizes, so adding 2
// lengthens the box by two metres both upwards and downwards, and a point at floor level still
// counts when the box starts a little above it.
bool Inside(const AdaptiveSpawner& room, Vector3 point) {
  Bounds volume = room.GetComponent<Collider>()->bounds();
  volume.extents.y += 2;
  return volume.Contains(point);
}

/// Whether an agent sent from `from` gets within a metre of `to`.
bool Walks(ShippedScene& map, Vector3 from, Vector3 to) {
  SceneObject& walker = map.world.Create("Walker");
  walker.transform.SetPosition(from);
  auto& agent = walker.AddComponent<NavMeshAgent>();
  // Fast enough to cross the map in the six seconds below: 20 m/s gives at most 120 m of path.
  agent.speed = 20;
  agent.acceleration = 100;
  const bool heading = agent.SetDestination(to);
  map.StepSeconds(6);
  // Heights are zeroed before measuring, so (3, 0, 4) and (3, 2, 4) are 0 apart. The agent must
  // have come to its destination, and that destination must itself be near `to`; without the
  // second check, a goal moved to a nearer reachable spot would pass as arrival.
  const bool arrived =
      heading &&
      glm::distance(walker.transform.position() * Vector3{1, 0, 1},
                    agent.destination() * Vector3{1, 0, 1}) < 1.0f &&
      glm::distance(agent.destination() * Vector3{1, 0, 1}, to * Vector3{1, 0, 1}) < 1.0f;
  // The walker is taken out and a frame played, so that the next call starts without it.
  map.world.scene().Remove(walker);
  map.Step();
  return arrived;
}

TEST(HospitalContent, EveryRoomHasItsOwnSpawnPointsOnTheMesh) {
  ShippedScene map("Hospital");
  const AdaptiveZombieSpawnerManager& manager = Manager(map);
  ASSERT_GE(manager.zombieSpawners.size(), 5u);
  const Navigation* navigation = Navigation::Of(map.world.scene());
  ASSERT_TRUE(navigation && !navigation->navMesh().empty());
  std::vector<std::string> names;
  for (std::size_t i = 0; i < manager.zombieSpawners.size(); ++i) {
    const AdaptiveSpawner* room = manager.zombieSpawners[i].get();
    ASSERT_NE(room, nullptr);
    SCOPED_TRACE(room->roomName);
    // A room's number must equal its index in the manager's list.
    EXPECT_EQ(room->room, static_cast<int>(i));
    EXPECT_FALSE(room->roomName.empty());
    names.push_back(room->roomName);
    EXPECT_GE(room->zombieSpawners.size(), 2u);
    for (const Ref<Transform>& point : room->zombieSpawners) {
      EXPECT_TRUE(navigation->SamplePosition(point->position(), 0.5f).hit) << point->object().name;
      EXPECT_TRUE(Inside(*room, point->position())) << point->object().name;
    }
  }
  std::sort(names.begin(), names.end());
  // After sorting, equal names are neighbours, and std::unique returns the end only if it found
  // none.
  EXPECT_EQ(std::unique(names.begin(), names.end()), names.end()) << "each room its own name";
  EXPECT_TRUE(Inside(*manager.zombieSpawners[0], map.player().transform.position()))
      << "the player starts in room 0, where spawns go before any room is entered";
}

TEST(HospitalContent, EachRubbleCanBeWalkedUpToOnceTheCheaperOnesAreBought) {
  ShippedScene map("Hospital");
  std::vector<Barricade*> rubble;
  for (SceneObject* offer : map.world.scene().FindAllWithTag("SurvivalBaricade")) {
    rubble.push_back(offer->GetComponent<Barricade>());
  }
  ASSERT_GE(rubble.size(), 4u);
  // Cheapest first, the order in which the loop below buys them. Two equal prices would fail the
  // strict comparison there.
  std::sort(rubble.begin(), rubble.end(),
            [](const Barricade* a, const Barricade* b) { return a->cost < b->cost; });
  EXPECT_TRUE(std::any_of(rubble.begin(), rubble.end(),
                          [](const Barricade* b) { return bool(b->destroyObj); }));
  const Vector3 start = map.player().transform.position();
  const AdaptiveZombieSpawnerManager& manager = Manager(map);
  for (std::size_t i = 0; i < rubble.size(); ++i) {
    Barricade& next = *rubble[i];
    SCOPED_TRACE(next.object().name);
    if (i > 0) {
      EXPECT_GT(next.cost, rubble[i - 1]->cost) << "prices rise";
    }
    // Standing in its offer on one side, and the room on the other side not yet reached.
    const Transform& at = next.transform();
    // Points 1.4 m before and behind the rubble along its forward axis. Which of them faces the
    // player depends on how the rubble is turned, so the walk decides.
    const Vector3 near = at.position() - at.forward() * 1.4f;
    const Vector3 far = at.position() + at.forward() * 1.4f;
    const bool nearSide = Walks(map, start, near);
    // Exactly one side may be reachable. Both would mean the rubble blocks nothing, and neither
    // that the cheaper purchases do not lead here.
    EXPECT_NE(nearSide, Walks(map, start, far));
    // Runs the rubble's own opening routine without paying, and leaves it open for the later,
    // dearer ones.
    map.vitals().StartRoutine(next.Disable());
    map.StepSeconds(0.6);
    EXPECT_TRUE(Walks(map, start, nearSide ? far : near)) << "open once bought";
  }
  // By now every piece of rubble has been opened, so each room's first spawn point must be
  // reachable from the start.
  for (const Ref<AdaptiveSpawner>& room : manager.zombieSpawners) {
    EXPECT_TRUE(Walks(map, start, room->zombieSpawners.front()->position())) << room->roomName;
  }
}

TEST(HospitalContent, WeaponsAndMedkitsWaitInTheRoomsTheRubbleClosesOff) {
  ShippedScene map("Hospital");
  const AdaptiveZombieSpawnerManager& manager = Manager(map);
  int weapons = 0, medkits = 0;
  for (SceneObject* pickup : map.At("Pickups").transform.children()) {
    SCOPED_TRACE(pickup->name);
    const Vector3 at = pickup->transform.position();
    EXPECT_FALSE(Inside(*manager.zombieSpawners[0], at)) << "the start room has none";
    EXPECT_TRUE(std::any_of(manager.zombieSpawners.begin(), manager.zombieSpawners.end(),
                            [&](const Ref<AdaptiveSpawner>& room) { return Inside(*room, at); }));
    // CompareTag yields a bool, which adds 1 for a match and 0 otherwise.
    weapons += pickup->CompareTag("WeaponPickup");
    medkits += pickup->CompareTag("MedKitPickup");
  }
  EXPECT_GE(weapons, 3);
  EXPECT_GE(medkits, 3);
}

}  // namespace
}  // namespace rw
