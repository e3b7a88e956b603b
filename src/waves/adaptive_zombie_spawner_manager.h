#pragma once

// The wave manager of survival maps divided into rooms: endless waves, each zombie created
// in the room the player is in at that moment, and a wave ends only when all its zombies
// are dead.

#include <string>
#include <vector>

#include "waves/wave_manager.h"

namespace rw {

class AdaptiveSpawner;
class AudioSource;
class ContentFindings;

class AdaptiveZombieSpawnerManager : public WaveManager {
 public:
  AdaptiveZombieSpawnerManager();

  /// Index into `zombieSpawners` of the room the player is in.
  int currentRoom = 0;
  /// The rooms; a room's number is its index here.
  std::vector<Ref<AdaptiveSpawner>> zombieSpawners;
  /// Shows the name of the current room.
  Ref<Text> roomText;
  /// Played at the start of every wave.
  Ref<AudioSource> newWave;

  static void Describe(Schema<AdaptiveZombieSpawnerManager>& s);
  static void CheckContent(const AdaptiveZombieSpawnerManager& manager, ContentFindings& findings);

  void EnterNewRoom(int room, std::string newRoomName);

 private:
  bool BeginWave() override;
  /// A spawn point of the room current now, which may have changed mid-batch.
  Transform* SpawnPoint() override;
};

}  // namespace rw
