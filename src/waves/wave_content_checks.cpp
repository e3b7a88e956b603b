/*
 * Checks authored wave content and reports what would go wrong in play, such as too few templates,
 * empty entries, misnumbered rooms and spawn points off the navigation mesh. Both managers' checks
 * begin with the shared WaveManager one and then look at their own list. Spawn point distances are
 * measured on a mesh that LevelNavigation builds on demand, and that part is left out when there
 * is no mesh. Nothing here stops at the first fault unless later checks would have nothing to work
 * on.
 */
#include <string>
#include <vector>

#include "common/object_path.h"
#include "platform/navigation.h"
#include "platform/schema.h"
#include "waves/adaptive_spawner.h"
#include "waves/adaptive_zombie_spawner_manager.h"
#include "waves/zombie_spawner_manager.h"

namespace rw {
namespace {

// These counts are also written out as words in the messages below, so change both together.
constexpr std::size_t kOrdinaryTemplates = 3;
constexpr std::size_t kAllTemplates = 5;  // with the two bosses
// Metres from a spawn point to the mesh at most: a zombie placed farther off stands
// outside it and never walks.
constexpr float kSpawnPointToMesh = 0.5f;

/// The scene's navigation mesh, built from its static colliders as the level's first frame
/// builds it; null when the scene has no NavMeshSurface or its mesh cannot be built (the
/// surface's own settings are at fault then, not the spawn points).
const Navigation* LevelNavigation(Scene& scene) {
  const NavMeshSurface* surface = nullptr;
  for (const SceneObject* root : scene.RootObjects()) {
    // The first surface found in root order is the one used.
    surface = root->GetComponentInChildren<NavMeshSurface>(true);
    if (surface) break;
  }
  if (!surface) return nullptr;
  Navigation& navigation = Navigation::Install(scene);
  // A mesh that is already there is used as it is, so checking several rooms need not build it
  // again. A build that returns a non-empty result counts as failed.
  if (navigation.navMesh().empty() &&
      !navigation
           .BuildNavMesh(CollectStaticGeometry(scene, ColliderState::kAuthored), surface->settings)
           .empty()) {
    return nullptr;
  }
  return navigation.navMesh().empty() ? nullptr : &navigation;
}

}  // namespace

void WaveManager::CheckContent(const WaveManager& manager, ContentFindings& findings) {
  // Boss templates are needed only if a boss can come up. With spawnBoss set and a period of 3 the
  // list must hold 5 entries; with a period of 0, or spawnBoss off, 3 will do.
  const bool bosses = manager.spawnBoss && manager.increaseWaveDivisions > 0;
  const std::size_t needed = bosses ? kAllTemplates : kOrdinaryTemplates;
  if (manager.zombiePrefabs.size() < needed) {
    findings.Report(manager, "zombiePrefabs",
                    "holds " + std::to_string(manager.zombiePrefabs.size()) +
                        " templates; it needs " + std::to_string(needed) +
                        (bosses ? " (3 ordinary, 2 bosses)" : " ordinary ones"));
  }
  // Stops at the needed count, so without bosses entries 3 and 4 may be empty. A list that is too
  // short has just been reported and is checked as far as it goes.
  for (std::size_t i = 0; i < manager.zombiePrefabs.size() && i < needed; ++i) {
    if (!manager.zombiePrefabs[i]) {
      findings.Report(manager, "zombiePrefabs", "entry " + std::to_string(i) + " is empty");
    }
  }
  // DrawOrdinaryTemplate reports the same shortage during play; here it shows up before any wave
  // runs.
  if (manager.zombieProbabilities.size() < kOrdinaryTemplates) {
    findings.Report(manager, "zombieProbabilities",
                    "holds " + std::to_string(manager.zombieProbabilities.size()) +
                        " bounds; it needs 3, one per ordinary template");
  }
}

void ZombieSpawnerManager::CheckContent(const ZombieSpawnerManager& manager,
                                        ContentFindings& findings) {
  WaveManager::CheckContent(manager, findings);
  if (manager.zombieSpawners.empty()) {
    findings.Report(manager, "zombieSpawners", "holds no spawn point");
  }
  // Empty entries are reported in a loop of their own because the distance check below is skipped
  // when the scene has no mesh.
  for (std::size_t i = 0; i < manager.zombieSpawners.size(); ++i) {
    if (!manager.zombieSpawners[i]) {
      findings.Report(manager, "zombieSpawners", "entry " + std::to_string(i) + " is empty");
    }
  }
  const Navigation* navigation = LevelNavigation(manager.scene());
  if (!navigation) return;
  for (std::size_t i = 0; i < manager.zombieSpawners.size(); ++i) {
    const Transform* spawner = manager.zombieSpawners[i].get();
    // Empty entries already have their finding, so they are passed over here.
    if (!spawner || navigation->SamplePosition(spawner->position(), kSpawnPointToMesh).hit)
      continue;
    // The distance in the text is typed by hand and has to follow kSpawnPointToMesh.
    findings.Report(manager, "zombieSpawners",
                    "entry " + std::to_string(i) + " (" + ObjectPath(spawner->object()) +
                        ") is more than 0.5 m from the navigation mesh; zombies spawned there "
                        "cannot walk");
  }
}

namespace {

/// Depth first, as the room collects them at set-up: its active descendants.
void AuthoredSpawnPoints(const SceneObject& object, std::vector<const Transform*>& points) {
  for (const SceneObject* child : object.transform.children()) {
    // Skipping an inactive child skips everything below it too, which matches Collect. Only the
    // object's own switch is read, and the starting object's is not read at all, so a room that is
    // itself switched off still has its points checked.
    if (!child->activeSelf()) continue;
    points.push_back(&child->transform);
    AuthoredSpawnPoints(*child, points);
  }
}

}  // namespace

// Rebuilds the list of points from the object tree, because the room's zombieSpawners is filled by
// OnCreate and is not authored. A room without points gets that one finding and no distance check.
void AdaptiveSpawner::CheckContent(const AdaptiveSpawner& room, ContentFindings& findings) {
  std::vector<const Transform*> points;
  AuthoredSpawnPoints(room.object(), points);
  if (points.empty()) {
    findings.Report(room, "zombieSpawners",
                    "room " + std::to_string(room.room) +
                        " has no spawn point: no active object below it, so zombies due while "
                        "the player is in it never come");
    return;
  }
  const Navigation* navigation = LevelNavigation(room.scene());
  if (!navigation) return;
  for (const Transform* point : points) {
    if (navigation->SamplePosition(point->position(), kSpawnPointToMesh).hit) continue;
    findings.Report(room, "zombieSpawners",
                    "spawn point " + ObjectPath(point->object()) +
                        " is more than 0.5 m from the navigation mesh; zombies spawned there "
                        "cannot walk");
  }
}

// Besides the shared checks, makes sure list position and room number agree, since a room writes
// its number into currentRoom and SpawnPoint uses that as an index. If entry 2 carries number 5,
// entering it would send spawns to entry 5. A room listed twice is caught as well, as its number
// can match only one of the two positions.
void AdaptiveZombieSpawnerManager::CheckContent(const AdaptiveZombieSpawnerManager& manager,
                                                ContentFindings& findings) {
  WaveManager::CheckContent(manager, findings);
  if (manager.zombieSpawners.empty()) {
    findings.Report(manager, "zombieSpawners", "holds no room");
  }
  for (std::size_t i = 0; i < manager.zombieSpawners.size(); ++i) {
    const AdaptiveSpawner* room = manager.zombieSpawners[i].get();
    if (!room) {
      findings.Report(manager, "zombieSpawners", "entry " + std::to_string(i) + " is empty");
    } else if (room->room != static_cast<int>(i)) {
      findings.Report(manager, "zombieSpawners",
                      "entry " + std::to_string(i) + " is room " + std::to_string(room->room) +
                          "; a room's number must be its index here");
    }
  }
}

}  // namespace rw
