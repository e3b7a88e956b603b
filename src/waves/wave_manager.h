#pragma once

// What both wave managers share: waves of zombies in batches, paced against the number
// alive, growing from wave to wave, with a boss every few waves, and the kill count.
// A manager adds where a zombie spawns, when a wave is over, whether the run may finish and
// what the wave banner says.

#include <string>
#include <string_view>
#include <vector>

#include "common/content_errors.h"
#include "platform/scene.h"
#include "platform/schema/template_ref.h"
#include "player/wave_counter.h"
#include "zombies/kill_counter.h"

namespace rw {

class Animator;
class Canvas;
class ContentFindings;
class Text;
template <class T>
class Schema;

class WaveManager : public WaveCounter, public KillCounter {
 public:
  /// Entries 0 to 2 ordinary zombies, 3 and 4 bosses.
  std::vector<TemplateRef> zombiePrefabs;
  /// Cumulative bounds p0 < p1 < p2 for templates 0, 1 and 2.
  std::vector<float> zombieProbabilities;
  /// Spawned by this manager minus the kills reported to it; may go below zero.
  int totalZombieCount = 0;
  int zombiesKilled = 0;
  /// Zombies in the coming wave before division into batches.
  int zombieSpawnAmount = 10;
  /// Added to `zombieSpawnAmount` after each wave.
  int zombieSpawnAmountIncrement = 5;
  /// Seconds before each single spawn.
  float zombieSpawnDelay = 0.5f;
  /// The wave under way; 1 for the first.
  int wave = 0;
  /// Seconds between the end of a wave and the next.
  float waveDelay = 4;
  /// Batches per wave; one more at each boss wave.
  int waveDivisions = 2;
  /// Every wave whose number is a multiple of this is a boss wave; 0: none is.
  int increaseWaveDivisions = 3;
  /// Heads-up display with the trigger "NewWave".
  Ref<Animator> canvasAnimator;
  Ref<Text> waveText;
  Ref<Text> zombieCountText;
  Ref<Text> zombieKillCountText;
  /// The wave display; the settings screen hides it while open.
  Ref<Canvas> zombieSpawnerCanvas;
  /// Boss waves spawn a boss as their first zombie.
  bool spawnBoss = true;

  static void Describe(Schema<WaveManager>& s);
  static void CheckContent(const WaveManager& manager, ContentFindings& findings);

  void OnCreate() override;
  int currentWave() const override { return wave; }

  Routine StartDelay();
  void SpawnWave();
  Routine SpawnZombie(bool bossLevel);
  Routine UIDelay();
  Routine WaveDelay();
  void ZombieKilled() override;

 protected:
  /// `type`: the component's content name, for reports. A wave is over once at most
  /// `waveEndsAtMostAlive` of its zombies are alive.
  WaveManager(std::string_view type, int waveEndsAtMostAlive);

  /// Called once `wave` has grown; false ends the run and starts no wave.
  virtual bool BeginWave() = 0;
  /// Called when the first zombie of a boss wave becomes a boss, before the boss is drawn.
  virtual void BossChosen() {}
  /// Where the next zombie appears, chosen after its spawn delay; null (reported) skips it.
  virtual Transform* SpawnPoint() = 0;
  /// "WAVE 2".
  virtual std::string WaveBanner() const;

  const std::string_view type_;
  ContentErrors contentErrors_;

 private:
  /// Tells the player's HUD, when it is shown, that `boss` has arrived.
  void AnnounceBoss(SceneObject& boss);

  const int waveEndsAtMostAlive_;
};

}  // namespace rw
