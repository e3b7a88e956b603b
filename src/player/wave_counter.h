#pragma once

#include "platform/scene.h"

namespace rw {

/// The wave a survival map has reached, read at the player's death from the object tagged
/// "AdaptiveZombieSpawnerManager" or "ZombieSpawnerManager". Both wave managers implement it.
class WaveCounter : public Component {
 public:
  virtual int currentWave() const = 0;
};

}  // namespace rw
