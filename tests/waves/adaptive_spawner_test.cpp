// What only the room-adaptive spawner does: rooms and their spawn points. The rules it
// shares with the fixed one are in wave_manager_test.cpp.

#include "waves/adaptive_spawner.h"

#include "platform/log.h"
#include "wave_fixture.h"
#include "waves/adaptive_zombie_spawner_manager.h"

namespace rw {
namespace {

using testing::WaveTest;

// A room at the origin spans -5 to 5 in x and z, and one at x = 30 spans 25 to 35, so the two
// never overlap.
constexpr Vector3 kRoomSize{10, 4, 10};

// Adds a movable player and room builders to the wave fixture. A test makes its rooms first,
// passes them to Manager, then moves the player and steps time to see where spawns land.
class AdaptiveSpawnerTest : public WaveTest {
 protected:
  AdaptiveSpawnerTest() {
    player.SetTag("Player");
    player.SetLayer(layers::kPlayer);
    player.AddComponent<Rigidbody>().isKinematic = true;
    player.AddComponent<CapsuleCollider>();
    // At z = -50 the player starts outside every room used here.
    player.transform.SetPosition({0, 1, -50});
  }

  /// A room volume centred at `center` with spawn points at the given offsets; the ones
  /// listed in `inactive` are switched off before the room wakes.
  AdaptiveSpawner& Room(int number, std::string name, Vector3 center, std::vector<Vector3> points,
                        std::vector<int> inactive = {}) {
    // The name is copied here because it is moved into roomName further down.
    SceneObject& object = world.scene().CreateDormantObject(name);
    object.SetLayer(layers::kIgnoreRaycast);
    object.transform.SetPosition(center);
    auto& volume = object.AddComponent<BoxCollider>();
    volume.size = kRoomSize;
    volume.isTrigger = true;
    for (std::size_t i = 0; i < points.size(); ++i) {
      SceneObject& point =
          world.scene().CreateDormantObject("Point " + std::to_string(i), &object.transform);
      point.transform.localPosition = points[i];
      // Matches by index: {1} switches off "Point 1" and leaves the others on.
      if (std::find(inactive.begin(), inactive.end(), int(i)) != inactive.end()) {
        point.SetActive(false);
      }
    }
    auto& room = object.AddComponent<AdaptiveSpawner>();
    room.room = number;
    room.roomName = std::move(name);
    // Waking comes last, as the room collects its points then and has to find them already placed
    // and switched on or off.
    world.scene().Awaken(object);
    return room;
  }

  AdaptiveZombieSpawnerManager& Manager(
      std::vector<AdaptiveSpawner*> rooms,
      const std::function<void(AdaptiveZombieSpawnerManager&)>& author = {}) {
    return Author<AdaptiveZombieSpawnerManager>(
        "AdaptiveZombieSpawnerManager",
        [&rooms](AdaptiveZombieSpawnerManager& manager) {
          for (AdaptiveSpawner* room : rooms) manager.zombieSpawners.emplace_back(room);
          manager.roomText = &manager.scene().CreateObject("Room").AddComponent<Text>();
        },
        author);
  }

  void EnterRoomAt(Vector3 center) {
    player.transform.SetPosition(center);
    // Two frames let the room's trigger notice the player; they also count towards the spawn
    // delays.
    world.Step(2);
  }

  SceneObject& player = world.Create("Player");
};

TEST_F(AdaptiveSpawnerTest, ARoomCollectsItsActiveSpawnPointsDepthFirst) {
  AdaptiveSpawner& room = Room(0, "Hall", {0, 0, 0}, {{1, 0, 0}, {2, 0, 0}, {3, 0, 0}}, {1});
  // Three entries: the room's own transform, then Points 0 and 2. The second list leaves out the
  // room, so it holds two.
  ASSERT_EQ(room.zombieSpawnersAll.size(), 3u);
  EXPECT_EQ(room.zombieSpawnersAll[0].get(), &room.transform());
  ASSERT_EQ(room.zombieSpawners.size(), 2u);
  EXPECT_EQ(room.zombieSpawners[0]->object().name, "Point 0");
  EXPECT_EQ(room.zombieSpawners[1]->object().name, "Point 2");
}

TEST_F(AdaptiveSpawnerTest, SpawnsFollowThePlayersRoomMidBatchAndSkipInactivePoints) {
  AdaptiveSpawner& hall = Room(0, "Hall", {0, 0, 0}, {{1, 0, 1}, {-1, 0, -1}}, {1});
  AdaptiveSpawner& yard = Room(1, "Yard", {30, 0, 0}, {{2, 0, 2}});
  AdaptiveZombieSpawnerManager& manager = Manager({&hall, &yard});
  // Activated after set-up: never used.
  hall.transform().GetChild(1).object().SetActive(true);
  // 2.6 s: a 1 s start, three delays of 0.5 s and a margin of 0.1 s, so three spawns are due and
  // the fourth is still waiting.
  world.StepSeconds(1 + 3 * 0.5 + 0.1);
  ASSERT_EQ(spawns.size(), 3u);
  // The player is in neither room yet, and the spawns come from the hall, room 0.
  for (const testing::Spawn& spawn : spawns) EXPECT_EQ(spawn.position, Vector3(1, 0, 1));

  EnterRoomAt({30, 1, 0});
  EXPECT_EQ(manager.currentRoom, 1);
  EXPECT_EQ(manager.roomText->text, "Yard");
  world.StepSeconds(2 * 0.5);
  ASSERT_EQ(spawns.size(), 5u);
  // The yard's centre at x = 30 plus the point's offset of 2. This spawn's delay began while the
  // hall was current.
  EXPECT_EQ(spawns[3].position, Vector3(32, 0, 2)) << "chosen after its delay, not before";
  EXPECT_EQ(spawns[4].position, Vector3(32, 0, 2));
  // Leaving a room keeps it current.
  EnterRoomAt({0, 1, -50});
  EXPECT_EQ(manager.currentRoom, 1);
}

TEST_F(AdaptiveSpawnerTest, ARoomWithoutSpawnPointsIsReportedAndSkipped) {
  AdaptiveSpawner& hall = Room(0, "Hall", {0, 0, 0}, {});
  // Capturing starts after the room is built, so only lines logged from the manager's creation on
  // are counted.
  log::LogCapture capture;
  AdaptiveZombieSpawnerManager& manager = Manager({&hall});
  world.StepSeconds(5);
  EXPECT_TRUE(spawns.empty());
  EXPECT_EQ(manager.totalZombieCount, 0);
  // Exactly one line after five seconds: the report is not repeated for each spawn that could not
  // happen.
  ASSERT_EQ(capture.lines().size(), 1u);
  EXPECT_NE(capture.lines()[0].text.find("AdaptiveZombieSpawnerManager.zombieSpawners"),
            std::string::npos);
}

}  // namespace
}  // namespace rw
