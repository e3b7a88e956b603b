#pragma once

// The wave manager of survival maps divided into rooms: endless waves paced like the fixed
// spawner's, each zombie created in the room the player is in at that moment, and a wave
// ends only when all its zombies are dead.

#include <string>
#include <vector>

#include "common/content_errors.h"
#include "platform/scene.h"
#include "platform/schema/template_ref.h"
#include "player/wave_counter.h"

namespace rw {

class AdaptiveSpawner;
class Animator;
class AudioSource;
class Canvas;
class Text;
template <class T>
class Schema;

class AdaptiveZombieSpawnerManager : public WaveCounter {
 public:
  /// Index into `zombieSpawners` of the room the player is in.
  int currentRoom = 0;
  /// Entries 0 to 2 ordinary zombies, 3 and 4 bosses.
  std::vector<TemplateRef> zombiePrefabs;
  /// Cumulative bounds p0 < p1 < p2 for templates 0, 1 and 2.
  std::vector<float> zombieProbabilities;
  /// The rooms; a room's number is its index here.
  std::vector<Ref<AdaptiveSpawner>> zombieSpawners;
  int totalZombieCount = 0;
  int zombiesKilled = 0;
  int zombieSpawnAmount = 10;
  int zombieSpawnAmountIncrement = 5;
  /// Seconds before each single spawn.
  float zombieSpawnDelay = 0.5f;
  int wave = 0;
  /// Seconds before the next wave once no zombie is alive.
  float waveDelay = 4;
  int waveDivisions = 2;
  /// Boss wave period; 0: no boss waves.
  int increaseWaveDivisions = 3;
  Ref<Animator> canvasAnimator;
  Ref<Text> waveText;
  Ref<Text> zombieCountText;
  Ref<Text> zombieKillCountText;
  /// Shows the name of the current room.
  Ref<Text> roomText;
  Ref<Canvas> zombieSpawnerCanvas;
  bool spawnBoss = true;
  /// Played at the start of every wave.
  Ref<AudioSource> newWave;

  static void Describe(Schema<AdaptiveZombieSpawnerManager>& s);

  void OnCreate() override;
  int currentWave() const override { return wave; }

  Routine StartDelay();
  void SpawnWave();
  Routine SpawnZombie(bool bossLevel);
  Routine UIDelay();
  Routine WaveDelay();
  void ZombieKilled();
  void EnterNewRoom(int room, std::string newRoomName);

 private:
  /// A spawn point of the current room, or null (reported) when the room has none.
  Transform* CurrentRoomSpawnPoint();

  ContentErrors contentErrors_;
};

}  // namespace rw
