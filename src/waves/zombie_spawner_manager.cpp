/*
 * Ends a limited run of waves and picks where zombies appear, by overriding steps of WaveManager.
 * An endless run never reaches the finishing step from here.
 */
#include "waves/zombie_spawner_manager.h"

namespace rw {
namespace {

constexpr int kWaveEndsAtMostAlive = 3;

}  // namespace

ZombieSpawnerManager::ZombieSpawnerManager()
    : WaveManager("ZombieSpawnerManager", kWaveEndsAtMostAlive) {}

bool ZombieSpawnerManager::BeginWave() {
  // The last wave is included: with numOfWaves 3, wave 3 still begins and wave 4 finishes instead.
  if (infiniteWaves || wave <= numOfWaves) return true;
  Finish();
  return false;
}

void ZombieSpawnerManager::Finish() {
  if (setObjectActiveWhenDone && objectToSetActiveWhenDone) {
    objectToSetActiveWhenDone->SetActive(true);
  }
  if (setObjectNonActiveWhenDone && objectToNonActiveWhenDone) {
    objectToNonActiveWhenDone->SetActive(false);
  }
  // The manager's own object goes last, after the scene switches are set.
  scene().Remove(object());
}

void ZombieSpawnerManager::BossChosen() {
  if (objToEnable) objToEnable->SetActive(true);
}

Transform* ZombieSpawnerManager::SpawnPoint() {
  if (zombieSpawners.empty()) {
    contentErrors_.Report(*this, type_, "zombieSpawners", "holds no spawn point");
    return nullptr;
  }
  // Relies on Range leaving out its upper bound: 4 spawners give indices 0 to 3.
  return zombieSpawners[scene().random().Range(0, static_cast<int>(zombieSpawners.size()))].get();
}

std::string ZombieSpawnerManager::WaveBanner() const {
  std::string banner = WaveManager::WaveBanner();
  if (!infiniteWaves) banner += "/" + std::to_string(numOfWaves);
  return banner;
}

}  // namespace rw
