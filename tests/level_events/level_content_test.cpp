// Every scripted level in the build list: its chain of steps is connected from the first
// step to an end, and the player can walk to every volume of it.

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include <glm/geometric.hpp>

#include "common/object_path.h"
#include "level_events/end_game.h"
#include "level_events/player_event.h"
#include "platform/navigation.h"
#include "platform/physics.h"
#include "platform/scene_loading.h"
#include "shipped_level.h"
#include "waves/zombie_spawner_manager.h"

namespace rw {
namespace {

using testing::ShippedLevel;

// Walks the object and everything below it, parents before children. Inactive objects are not
// skipped, which matters because the steps that wait their turn are inactive at the start.
template <class T>
void CollectAll(SceneObject& object, std::vector<T*>& found) {
  for (T* component : object.GetComponents<T>()) found.push_back(component);
  for (SceneObject* child : object.transform.children()) CollectAll(*child, found);
}

// The pointers belong to the scene and are valid only while the level and those objects exist.
template <class T>
std::vector<T*> All(Scene& scene) {
  std::vector<T*> found;
  for (SceneObject* root : scene.RootObjects()) CollectAll(*root, found);
  return found;
}

/// What a step hands over to: its next step, and what the finite wave manager a hold-out
/// starts switches on at its finish.
std::vector<SceneObject*> Successors(const PlayerEvent& step) {
  std::vector<SceneObject*> next;
  if (step.nextEvent) next.push_back(step.nextEvent.get());
  if (step.kind() == PlayerEvent::Kind::kHoldOut && step.objectToActivate) {
    // The wave manager counts as a link only if its flag is set and it names an object. A hold-out
    // can so have two successors, one of its own and one from the waves.
    const auto* waves = step.objectToActivate->GetComponent<ZombieSpawnerManager>();
    if (waves && waves->setObjectActiveWhenDone && waves->objectToSetActiveWhenDone) {
      next.push_back(waves->objectToSetActiveWhenDone.get());
    }
  }
  return next;
}

/// Where on the floor of a volume the player would stand.
Vector3 FloorOf(const SceneObject& volume) {
  // The volume must carry a BoxCollider. The bottom face is half the height below the centre: a
  // centre at y 1 with a height of 2 gives local y 0, which is then turned into a world position.
  const auto* box = volume.GetComponent<BoxCollider>();
  return volume.transform.TransformPoint(box->center - Vector3{0, box->size.y / 2, 0});
}

/// Whether an agent set down at `from` walks to within a metre of `to` on the mesh.
bool Walks(ShippedLevel& level, NavMeshAgent& walker, Vector3 from, Vector3 to) {
  // The one walker is reused for many trips, so each begins by setting it down anew. A start or a
  // target that the agent refuses counts as not walkable.
  if (!walker.Warp(from) || !walker.SetDestination(to)) return false;
  // Gives up after 1200 frames, so an unreachable target ends in false rather than an endless
  // wait.
  for (int frame = 0; frame < 60 * 20; ++frame) {
    level.Frames();
    // The distance includes height, so standing on the floor below or above the target does not
    // count as arriving.
    if (!walker.pathPending() && glm::length(walker.transform().position() - to) < 1.0f)
      return true;
  }
  return glm::length(walker.transform().position() - to) < 1.0f;
}

// Levels are picked by name, so a new scripted level has to be added here to be covered. If the
// list cannot be loaded the result is empty and the loops over it check nothing; the build list
// test is the one that fails then.
std::vector<std::string> ScriptedLevels() {
  std::vector<std::string> levels;
  auto list = BuildList::Load(DefaultContentDirectory());
  if (!list.ok()) return levels;
  for (const std::string& name : list.value().scenes()) {
    if (name == "Tutorial" || name == "Evacuation") levels.push_back(name);
  }
  return levels;
}

TEST(LevelContent, TheBuildListHoldsBothScriptedLevelsRightAfterTheMenu) {
  auto list = BuildList::Load(DefaultContentDirectory());
  ASSERT_TRUE(list.ok());
  const std::vector<std::string>& scenes = list.value().scenes();
  ASSERT_GE(scenes.size(), 3u);
  EXPECT_EQ(scenes[0], "MenuScene");
  EXPECT_EQ(scenes[1], "Tutorial");
  EXPECT_EQ(scenes[2], "Evacuation");
}

// Treats the steps as a graph and follows it from the one active step, then compares what was
// reached with all steps in the scene.
TEST(LevelContent, EveryChainLeadsFromItsFirstStepThroughEveryStepToAnEnd) {
  for (const std::string& name : ScriptedLevels()) {
    SCOPED_TRACE(name);
    ShippedLevel level(name);
    const std::vector<PlayerEvent*> steps = All<PlayerEvent>(level.scene());
    ASSERT_FALSE(steps.empty());
    std::vector<PlayerEvent*> first;
    for (PlayerEvent* step : steps) {
      if (step->object().activeInHierarchy()) first.push_back(step);
    }
    ASSERT_EQ(first.size(), 1u) << "one step is current at the start";

    std::set<const SceneObject*> reached;
    bool ends = false;
    // Objects still to be followed, taken from the back; the order does not affect the outcome.
    std::vector<SceneObject*> pending{&first.front()->object()};
    while (!pending.empty()) {
      SceneObject* at = pending.back();
      pending.pop_back();
      // insert() reports false for an object already visited, so a chain that loops back still
      // finishes and shared successors are followed once.
      if (!reached.insert(at).second) continue;
      // Tested before looking for a PlayerEvent, because an end needs no step component and has no
      // successors to follow.
      if (at->GetComponent<EndGame>()) {
        ends = true;
        continue;
      }
      const auto* step = at->GetComponent<PlayerEvent>();
      ASSERT_NE(step, nullptr) << ObjectPath(*at) << " is neither a step nor an end";
      const std::vector<SceneObject*> next = Successors(*step);
      EXPECT_FALSE(next.empty()) << ObjectPath(*at) << " leads nowhere";
      for (SceneObject* object : next) pending.push_back(object);
    }
    EXPECT_TRUE(ends) << "the chain reaches an EndGame";
    // Catches steps left out of the chain, which the walk alone would never meet.
    for (const PlayerEvent* step : steps) {
      EXPECT_TRUE(reached.contains(&step->object()))
          << ObjectPath(step->object()) << " is not on the chain";
    }
  }
}

TEST(LevelContent, ThePlayerCanWalkToEveryVolumeOnTheMeshOrUpALadderItLeaves) {
  for (const std::string& name : ScriptedLevels()) {
    SCOPED_TRACE(name);
    ShippedLevel level(name);
    ASSERT_NE(Navigation::Of(level.scene()), nullptr);
    const Vector3 start = level.playerObject().transform.position();
    SceneObject& walkerObject = level.world.Create("Walker");
    auto& walker = walkerObject.AddComponent<NavMeshAgent>();
    // Far faster than a player, so that long routes finish within the frame limit; only whether a
    // route exists matters here.
    walker.speed = 40;
    walker.acceleration = 400;
    walker.radius = 0.35f;

    // The ground reached from a dropped ladder's top, where its foot can be walked to.
    std::vector<Vector3> ladderTops;
    for (const PlayerEvent* step : All<PlayerEvent>(level.scene())) {
      const SceneObject* ladder = step->dropLadderGameObject.get();
      if (!ladder) continue;
      // The cast only serves to call FindNamed(); the ladder is not changed.
      const SceneObject* climb = FindNamed(const_cast<SceneObject&>(*ladder), "Climb");
      ASSERT_NE(climb, nullptr) << "a dropped ladder has a volume to climb";
      const auto* box = climb->GetComponent<BoxCollider>();
      // The ladder's forward direction points into the wall. The foot is therefore taken half a
      // metre back from it, and the top one metre further on, over the ground the climb leads to.
      const Vector3 into = ladder->transform.forward();
      const Vector3 foot = FloorOf(*climb) - into * 0.5f;
      const Vector3 top =
          climb->transform.TransformPoint(box->center + Vector3{0, box->size.y / 2, 0}) + into;
      EXPECT_TRUE(Walks(level, walker, start, foot)) << "the foot of " << ObjectPath(*ladder);
      // Moves the estimated top onto the mesh within 1.5 metres, giving a point where the walker
      // can be set down.
      const NavMeshHit landing = Navigation::Of(level.scene())->SamplePosition(top, 1.5f);
      ASSERT_TRUE(landing.hit) << "ground at the top of " << ObjectPath(*ladder);
      ladderTops.push_back(landing.position);
    }

    std::vector<const SceneObject*> volumes;
    for (const PlayerEvent* step : All<PlayerEvent>(level.scene())) {
      // Steps without a box have no place to walk to and are left out; ends are added below
      // without this test, so they need a box for FloorOf().
      if (step->object().GetComponent<BoxCollider>()) volumes.push_back(&step->object());
    }
    for (const EndGame* end : All<EndGame>(level.scene())) volumes.push_back(&end->object());
    for (const SceneObject* volume : volumes) {
      const Vector3 floor = FloorOf(*volume);
      bool walks = Walks(level, walker, start, floor);
      // The ladder tops are tried only while no route has been found, so a volume reachable from
      // the start costs a single walk.
      for (const Vector3& top : ladderTops) walks = walks || Walks(level, walker, top, floor);
      EXPECT_TRUE(walks) << ObjectPath(*volume);
    }
  }
}

}  // namespace
}  // namespace rw
