#pragma once

#include "platform/scene.h"

namespace rw {

/// What the weapons and the player need of a zombie, found on the root of a struck hit
/// box's hierarchy or on an object tagged "Zombie". The zombie component implements it.
class ZombieTarget : public Component {
 public:
  /// Does nothing to a zombie that is already dead; may kill it; stuns it when asked and
  /// able.
  virtual void TakeDamage(int damageTaken, bool stun) = 0;
  virtual void Die() = 0;
  virtual bool isDead() const = 0;
  /// The player has counted this zombie's kill; set by the first hit that finds it dead.
  virtual bool killCounted() const = 0;
  virtual void MarkKillCounted() = 0;
};

}  // namespace rw
