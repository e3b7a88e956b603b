/*
 * Fills in the room-based choices of the wave loop in WaveManager: a sound as a wave begins, a
 * random spawn point in the current room, and a wave end that waits for the last zombie.
 * AdaptiveSpawner changes currentRoom as the player moves, and SpawnPoint reads it afresh for the
 * next spawn.
 */
#include "waves/adaptive_zombie_spawner_manager.h"

#include "platform/audio.h"
#include "platform/ui.h"
#include "waves/adaptive_spawner.h"

namespace rw {
namespace {

constexpr int kWaveEndsAtMostAlive = 0;

}  // namespace

AdaptiveZombieSpawnerManager::AdaptiveZombieSpawnerManager()
    : WaveManager("AdaptiveZombieSpawnerManager", kWaveEndsAtMostAlive) {}

bool AdaptiveZombieSpawnerManager::BeginWave() {
  if (newWave) newWave->Play();
  return true;
}

Transform* AdaptiveZombieSpawnerManager::SpawnPoint() {
  // An unset entry counts as no room. The null result makes the wave loop skip this zombie without
  // counting it.
  if (currentRoom < 0 || currentRoom >= static_cast<int>(zombieSpawners.size()) ||
      !zombieSpawners[currentRoom]) {
    contentErrors_.Report(*this, type_, "zombieSpawners",
                          "has no room at index " + std::to_string(currentRoom));
    return nullptr;
  }
  const std::vector<Ref<Transform>>& points = zombieSpawners[currentRoom]->zombieSpawners;
  if (points.empty()) {
    contentErrors_.Report(*this, type_, "zombieSpawners",
                          "room " + std::to_string(currentRoom) + " has no spawn point");
    return nullptr;
  }
  // The upper bound is exclusive: 3 points give index 0, 1 or 2.
  return points[scene().random().Range(0, static_cast<int>(points.size()))].get();
}

void AdaptiveZombieSpawnerManager::EnterNewRoom(int room, std::string newRoomName) {
  currentRoom = room;
  if (roomText) roomText->text = std::move(newRoomName);
}

}  // namespace rw
