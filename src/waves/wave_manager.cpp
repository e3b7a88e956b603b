/*
 * Runs the endless cycle of waves as a chain of routines: StartDelay leads to SpawnWave, which
 * starts SpawnZombie and the banner text; SpawnZombie ends by starting WaveDelay, which calls
 * SpawnWave again. The chain breaks only where BeginWave returns false. The routines and
 * ZombieKilled share totalZombieCount: spawns raise it, kills lower it, and both the next batch
 * and the next wave wait for it to fall.
 */
#include "waves/wave_manager.h"

#include <algorithm>
#include "menus/game_manager.h"

#include "platform/animation.h"
#include "platform/schema/template_pool.h"
#include "platform/ui.h"
#include "waves/boss_display.h"
#include "waves/wave_rules.h"

namespace rw {
namespace {

constexpr float kFirstWaveDelay = 1;   // seconds from set-up to wave 1
constexpr float kBannerDelay = 0.25f;  // seconds from the banner to the wave text
constexpr int kBatchStartsAtMostAlive = 4;
constexpr std::size_t kFirstBossTemplate = 3;  // zombiePrefabs 3 and 4 are the bosses

}  // namespace

WaveManager::WaveManager(std::string_view type, int waveEndsAtMostAlive)
    : type_(type), waveEndsAtMostAlive_(waveEndsAtMostAlive) {}

void WaveManager::OnCreate() {
  // The first wave's zombies come out of trees built now, with the level, not mid-play.
  const std::size_t batch =
      static_cast<std::size_t>(std::max(1, zombieSpawnAmount / std::max(1, waveDivisions)));
  TemplatePool& pool = TemplatePool::Of(scene());
  for (std::size_t i = 0; i < zombiePrefabs.size(); ++i) {
    // With 10 zombies in 2 batches, 5 of each ordinary template are prepared but one of each boss,
    // since a wave brings at most one boss.
    pool.Prewarm(zombiePrefabs[i], i < kFirstBossTemplate ? batch : 1);
  }
  StartRoutine(StartDelay());
}

Routine WaveManager::StartDelay() {
  co_await WaitSeconds(kFirstWaveDelay);
  SpawnWave();
}

void WaveManager::SpawnWave() {
  wave += 1;
  // Published before BeginWave, so the number is recorded even when the run ends here.
  GameManager::wave = wave;
  if (!BeginWave()) return;
  bool bossLevel = false;
  if (IsBossWave(wave, increaseWaveDivisions)) {
    bossLevel = spawnBoss;
    // Raised before SpawnZombie starts, so the boss wave itself already has the extra batch, and
    // raised even when spawnBoss is off.
    waveDivisions += 1;
  }
  StartRoutine(SpawnZombie(bossLevel));
  StartRoutine(UIDelay());
}

std::string WaveManager::WaveBanner() const {
  return "WAVE " + std::to_string(wave);
}

Routine WaveManager::UIDelay() {
  if (canvasAnimator) canvasAnimator->SetTrigger("NewWave");
  co_await WaitSeconds(kBannerDelay);
  // The banner is composed after the wait, from the wave number at that moment.
  if (waveText) waveText->text = WaveBanner();
}

Routine WaveManager::SpawnZombie(bool bossLevel) {
  const WaveContent content{*this, type_, contentErrors_};
  Random& random = scene().random();
  for (int batch = 0; batch < waveDivisions; ++batch) {
    while (totalZombieCount > kBatchStartsAtMostAlive) co_await NextFrame();
    // The division truncates, so a remainder is not spawned: 15 zombies in 2 batches give 7 each,
    // 14 in all.
    const int batchSize = BatchSize(zombieSpawnAmount, waveDivisions);
    for (int i = 0; i < batchSize; ++i) {
      int choice = DrawOrdinaryTemplate(random, zombieProbabilities, content);
      // Remembers the choice past the delay, because bossLevel is cleared below to leave later
      // zombies ordinary. If the boss then fails to spawn, the wave goes on without one.
      const bool boss = bossLevel;
      if (bossLevel) {
        BossChosen();
        choice = random.Range(3, 5);
        bossLevel = false;
      }
      co_await WaitSeconds(zombieSpawnDelay);
      // Asked for only after the delay, so the zombie appears where the player is now, not where
      // they were when it was drawn.
      Transform* point = SpawnPoint();
      SceneObject* spawned = point ? SpawnAt(zombiePrefabs, choice, *point, content) : nullptr;
      // A failed spawn is not counted; counting it would leave the wave waiting for a kill that
      // cannot come.
      if (!spawned) continue;
      if (boss) AnnounceBoss(*spawned);
      totalZombieCount += 1;
      ShowCount(zombieCountText, "ZOMBIES ALIVE: ", totalZombieCount);
    }
  }
  zombieSpawnAmount = GrownAmount(zombieSpawnAmount, zombieSpawnAmountIncrement);
  // Started after the last batch, so a moment with few alive between batches does not end the
  // wave.
  StartRoutine(WaveDelay());
}

void WaveManager::AnnounceBoss(SceneObject& boss) {
  if (BossDisplay* display = BossDisplay::Of(scene())) display->BossArrived(boss);
}

Routine WaveManager::WaveDelay() {
  while (totalZombieCount > waveEndsAtMostAlive_) co_await NextFrame();
  co_await WaitSeconds(waveDelay);
  SpawnWave();
}

void WaveManager::ZombieKilled() {
  // This is what releases the waits in SpawnZombie and WaveDelay.
  totalZombieCount -= 1;
  zombiesKilled += 1;
  ShowCount(zombieCountText, "ZOMBIES ALIVE: ", totalZombieCount);
  ShowCount(zombieKillCountText, "ZOMBIES KILLED: ", zombiesKilled);
}

}  // namespace rw
