#pragma once

// The wave manager of survival maps with fixed spawn points: endless, or finishing after a
// set number of waves and switching scene objects on or off.

#include <string>
#include <vector>

#include "waves/wave_manager.h"

namespace rw {

class ContentFindings;

class ZombieSpawnerManager : public WaveManager {
 public:
  ZombieSpawnerManager();

  std::vector<Ref<Transform>> zombieSpawners;
  bool infiniteWaves = true;
  /// Waves when not endless.
  int numOfWaves = 3;
  bool setObjectActiveWhenDone = false;
  bool setObjectNonActiveWhenDone = false;
  Ref<SceneObject> objectToSetActiveWhenDone;
  Ref<SceneObject> objectToNonActiveWhenDone;
  /// Shown when a boss is chosen.
  Ref<SceneObject> objToEnable;

  static void Describe(Schema<ZombieSpawnerManager>& s);
  static void CheckContent(const ZombieSpawnerManager& manager, ContentFindings& findings);

 private:
  bool BeginWave() override;
  void BossChosen() override;
  Transform* SpawnPoint() override;
  /// "WAVE 2/3" when waves are not endless.
  std::string WaveBanner() const override;
  void Finish();
};

}  // namespace rw
