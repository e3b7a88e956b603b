#pragma once

namespace rw {

/// What a dying zombie needs of a wave manager: one kill reported. A zombie looks for it on
/// the objects tagged "ZombieSpawnerManager" and "AdaptiveZombieSpawnerManager"; both wave
/// managers implement it. Not a component itself: the managers are components through
/// `WaveCounter`, and a component lookup finds this side of them as well.
class KillCounter {
 public:
  virtual void ZombieKilled() = 0;

 protected:
  ~KillCounter() = default;
};

}  // namespace rw
