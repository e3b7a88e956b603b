#pragma once

// The wave manager of survival maps with fixed spawn points: waves of zombies in batches,
// paced against the number alive, growing from wave to wave, with a boss every few waves,
// endless or finishing after a set number of waves.

#include <vector>

#include "common/content_errors.h"
#include "platform/scene.h"
#include "platform/schema/template_ref.h"
#include "player/wave_counter.h"

namespace rw {

class Animator;
class Canvas;
class ComponentRegistry;
class Text;
template <class T>
class Schema;

class ZombieSpawnerManager : public WaveCounter {
 public:
  /// Entries 0 to 2 ordinary zombies, 3 and 4 bosses.
  std::vector<TemplateRef> zombiePrefabs;
  /// Cumulative bounds p0 < p1 < p2 for templates 0, 1 and 2.
  std::vector<float> zombieProbabilities;
  std::vector<Ref<Transform>> zombieSpawners;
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
  Ref<Canvas> zombieSpawnerCanvas;
  bool infiniteWaves = true;
  /// Waves when not endless.
  int numOfWaves = 3;
  bool setObjectActiveWhenDone = false;
  bool setObjectNonActiveWhenDone = false;
  Ref<SceneObject> objectToSetActiveWhenDone;
  Ref<SceneObject> objectToNonActiveWhenDone;
  /// Boss waves spawn a boss as their first zombie.
  bool spawnBoss = true;
  /// Shown when a boss is chosen.
  Ref<SceneObject> objToEnable;

  static void Describe(Schema<ZombieSpawnerManager>& s);

  void OnCreate() override;
  int currentWave() const override { return wave; }

  Routine StartDelay();
  void SpawnWave();
  Routine SpawnZombie(bool bossLevel);
  Routine UIDelay();
  Routine WaveDelay();
  void ZombieKilled();

 private:
  void Finish();

  ContentErrors contentErrors_;
};

}  // namespace rw
