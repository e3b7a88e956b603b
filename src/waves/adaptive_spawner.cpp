/*
 * Turns a trigger volume into a room that redirects zombie spawns. Set-up walks the room's active
 * subtree once and stores the spawn points. Later the player's entry writes the room's index into
 * the manager's currentRoom, which the manager's SpawnPoint reads for the next zombie. Objects
 * switched on after set-up do not become spawn points.
 */
#include "waves/adaptive_spawner.h"

#include <string>

#include "platform/physics.h"
#include "platform/ui.h"
#include "waves/adaptive_zombie_spawner_manager.h"

namespace rw {
namespace {

AdaptiveZombieSpawnerManager* FindManager(const Scene& scene) {
  SceneObject* found = scene.FindWithTag("AdaptiveZombieSpawnerManager");
  return found ? found->GetComponent<AdaptiveZombieSpawnerManager>() : nullptr;
}

}  // namespace

void AdaptiveSpawner::OnCreate() {
  adaptiveZombieSpawnerManager = FindManager(scene());
  zombieSpawnersAll.clear();
  Collect(transform());
  // Collect puts the room's own transform first, so dropping entry 0 leaves just the descendants.
  // This needs the room active at set-up, since an inactive one collects nothing.
  zombieSpawners.assign(zombieSpawnersAll.begin() + 1, zombieSpawnersAll.end());
}

void AdaptiveSpawner::Collect(Transform& at) {
  if (!at.object().activeInHierarchy()) return;
  zombieSpawnersAll.emplace_back(at);
  for (SceneObject* child : at.children()) Collect(child->transform);
}

void AdaptiveSpawner::OnTriggerEnter(Collider& other) {
  if (!other.CompareTag("Player")) return;
  // A room set up before the manager's object woke finds it now.
  if (!adaptiveZombieSpawnerManager) adaptiveZombieSpawnerManager = FindManager(scene());
  if (!adaptiveZombieSpawnerManager) return;
  const auto& rooms = adaptiveZombieSpawnerManager->zombieSpawners;
  if (room < 0 || room >= static_cast<int>(rooms.size()) || rooms[room].get() != this) {
    // Spawns would go to whichever room stands at that index, not to this one.
    contentErrors_.Report(*this, "AdaptiveSpawner", "room",
                          "is " + std::to_string(room) +
                              ", but this room is not at that index of the manager's "
                              "zombieSpawners");
  }
  // Written even after a report; SpawnPoint checks the index against the list before using it.
  adaptiveZombieSpawnerManager->currentRoom = room;
  if (adaptiveZombieSpawnerManager->roomText) {
    adaptiveZombieSpawnerManager->roomText->text = roomName;
  }
}

}  // namespace rw
