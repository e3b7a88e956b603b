#include "waves/zombie_spawner_manager.h"

#include <string>

#include "menus/game_manager.h"
#include "platform/animation.h"
#include "platform/ui.h"
#include "waves/wave_rules.h"

namespace rw {
namespace {

constexpr float kFirstWaveDelay = 1;   // seconds from set-up to wave 1
constexpr float kBannerDelay = 0.25f;  // seconds from the banner to the wave text
constexpr int kBatchStartsAtMostAlive = 4;
constexpr int kWaveEndsAtMostAlive = 3;

}  // namespace

void ZombieSpawnerManager::OnCreate() {
  StartRoutine(StartDelay());
}

Routine ZombieSpawnerManager::StartDelay() {
  co_await WaitSeconds(kFirstWaveDelay);
  SpawnWave();
}

void ZombieSpawnerManager::SpawnWave() {
  wave += 1;
  GameManager::wave = wave;
  if (!infiniteWaves && wave > numOfWaves) {
    Finish();
    return;
  }
  bool bossLevel = false;
  if (IsBossWave(wave, increaseWaveDivisions)) {
    bossLevel = spawnBoss;
    waveDivisions += 1;
  }
  StartRoutine(SpawnZombie(bossLevel));
  StartRoutine(UIDelay());
}

void ZombieSpawnerManager::Finish() {
  if (setObjectActiveWhenDone && objectToSetActiveWhenDone) {
    objectToSetActiveWhenDone->SetActive(true);
  }
  if (setObjectNonActiveWhenDone && objectToNonActiveWhenDone) {
    objectToNonActiveWhenDone->SetActive(false);
  }
  scene().Remove(object());
}

Routine ZombieSpawnerManager::UIDelay() {
  if (canvasAnimator) canvasAnimator->SetTrigger("NewWave");
  co_await WaitSeconds(kBannerDelay);
  if (!waveText) co_return;
  std::string banner = "WAVE " + std::to_string(wave);
  if (!infiniteWaves) banner += "/" + std::to_string(numOfWaves);
  waveText->text = std::move(banner);
}

Routine ZombieSpawnerManager::SpawnZombie(bool bossLevel) {
  const WaveContent content{*this, "ZombieSpawnerManager", contentErrors_};
  Random& random = scene().random();
  for (int batch = 0; batch < waveDivisions; ++batch) {
    while (totalZombieCount > kBatchStartsAtMostAlive) co_await NextFrame();
    const int batchSize = BatchSize(zombieSpawnAmount, waveDivisions);
    for (int i = 0; i < batchSize; ++i) {
      int choice = DrawOrdinaryTemplate(random, zombieProbabilities, content);
      if (bossLevel) {
        if (objToEnable) objToEnable->SetActive(true);
        choice = random.Range(3, 5);
        bossLevel = false;
      }
      co_await WaitSeconds(zombieSpawnDelay);
      if (zombieSpawners.empty()) {
        contentErrors_.Report(*this, content.type, "zombieSpawners", "holds no spawn point");
        continue;
      }
      const Ref<Transform>& point =
          zombieSpawners[random.Range(0, static_cast<int>(zombieSpawners.size()))];
      if (!point || !SpawnAt(zombiePrefabs, choice, *point, content)) continue;
      totalZombieCount += 1;
      ShowCount(zombieCountText, "ZOMBIES ALIVE: ", totalZombieCount);
    }
  }
  zombieSpawnAmount += zombieSpawnAmountIncrement;
  StartRoutine(WaveDelay());
}

Routine ZombieSpawnerManager::WaveDelay() {
  while (totalZombieCount > kWaveEndsAtMostAlive) co_await NextFrame();
  co_await WaitSeconds(waveDelay);
  SpawnWave();
}

void ZombieSpawnerManager::ZombieKilled() {
  totalZombieCount -= 1;
  zombiesKilled += 1;
  ShowCount(zombieCountText, "ZOMBIES ALIVE: ", totalZombieCount);
  ShowCount(zombieKillCountText, "ZOMBIES KILLED: ", zombiesKilled);
}

}  // namespace rw
