#include "waves/adaptive_zombie_spawner_manager.h"

#include "menus/game_manager.h"
#include "platform/animation.h"
#include "platform/audio.h"
#include "platform/ui.h"
#include "waves/adaptive_spawner.h"
#include "waves/wave_rules.h"

namespace rw {
namespace {

constexpr float kFirstWaveDelay = 1;   // seconds from set-up to wave 1
constexpr float kBannerDelay = 0.25f;  // seconds from the banner to the wave text
constexpr int kBatchStartsAtMostAlive = 4;
constexpr int kWaveEndsAtMostAlive = 0;
constexpr std::string_view kType = "AdaptiveZombieSpawnerManager";

}  // namespace

void AdaptiveZombieSpawnerManager::OnCreate() {
  StartRoutine(StartDelay());
}

Routine AdaptiveZombieSpawnerManager::StartDelay() {
  co_await WaitSeconds(kFirstWaveDelay);
  SpawnWave();
}

void AdaptiveZombieSpawnerManager::SpawnWave() {
  wave += 1;
  if (newWave) newWave->Play();
  GameManager::wave = wave;
  bool bossLevel = false;
  if (IsBossWave(wave, increaseWaveDivisions)) {
    bossLevel = spawnBoss;
    waveDivisions += 1;
  }
  StartRoutine(SpawnZombie(bossLevel));
  StartRoutine(UIDelay());
}

Routine AdaptiveZombieSpawnerManager::UIDelay() {
  if (canvasAnimator) canvasAnimator->SetTrigger("NewWave");
  co_await WaitSeconds(kBannerDelay);
  ShowCount(waveText, "WAVE ", wave);
}

Routine AdaptiveZombieSpawnerManager::SpawnZombie(bool bossLevel) {
  const WaveContent content{*this, kType, contentErrors_};
  Random& random = scene().random();
  for (int batch = 0; batch < waveDivisions; ++batch) {
    while (totalZombieCount > kBatchStartsAtMostAlive) co_await NextFrame();
    const int batchSize = BatchSize(zombieSpawnAmount, waveDivisions);
    for (int i = 0; i < batchSize; ++i) {
      int choice = DrawOrdinaryTemplate(random, zombieProbabilities, content);
      if (bossLevel) {
        choice = random.Range(3, 5);
        bossLevel = false;
      }
      co_await WaitSeconds(zombieSpawnDelay);
      // The room is the one the player is in now, which may have changed mid-batch.
      Transform* point = CurrentRoomSpawnPoint();
      if (!point || !SpawnAt(zombiePrefabs, choice, *point, content)) continue;
      totalZombieCount += 1;
      ShowCount(zombieCountText, "ZOMBIES ALIVE: ", totalZombieCount);
    }
  }
  zombieSpawnAmount += zombieSpawnAmountIncrement;
  StartRoutine(WaveDelay());
}

Transform* AdaptiveZombieSpawnerManager::CurrentRoomSpawnPoint() {
  if (currentRoom < 0 || currentRoom >= static_cast<int>(zombieSpawners.size()) ||
      !zombieSpawners[currentRoom]) {
    contentErrors_.Report(*this, kType, "zombieSpawners",
                          "has no room at index " + std::to_string(currentRoom));
    return nullptr;
  }
  const std::vector<Ref<Transform>>& points = zombieSpawners[currentRoom]->zombieSpawners;
  if (points.empty()) {
    contentErrors_.Report(*this, kType, "zombieSpawners",
                          "room " + std::to_string(currentRoom) + " has no spawn point");
    return nullptr;
  }
  return points[scene().random().Range(0, static_cast<int>(points.size()))].get();
}

Routine AdaptiveZombieSpawnerManager::WaveDelay() {
  while (totalZombieCount > kWaveEndsAtMostAlive) co_await NextFrame();
  co_await WaitSeconds(waveDelay);
  SpawnWave();
}

void AdaptiveZombieSpawnerManager::ZombieKilled() {
  totalZombieCount -= 1;
  zombiesKilled += 1;
  ShowCount(zombieCountText, "ZOMBIES ALIVE: ", totalZombieCount);
  ShowCount(zombieKillCountText, "ZOMBIES KILLED: ", zombiesKilled);
}

void AdaptiveZombieSpawnerManager::EnterNewRoom(int room, std::string newRoomName) {
  currentRoom = room;
  if (roomText) roomText->text = std::move(newRoomName);
}

}  // namespace rw
