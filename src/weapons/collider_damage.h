#pragma once

#include "platform/math.h"
#include "platform/scene.h"

namespace rw {

class PlayerShoot;

/// The damage volume of a melee weapon: while a swing has it armed, every zombie hit box
/// that enters it is struck, the body of the zombie struck last only once in a row.
template <class T>
class Schema;

class ColliderDamage : public Component {
 public:
  static void Describe(Schema<ColliderDamage>& s);

  /// A swing is in progress.
  bool canDamage = false;
  Ref<PlayerShoot> playerShoot;
  /// Hierarchy root of the zombie struck last in this swing.
  Ref<Transform> lastLimbHit;
  /// Push direction of this swing in the handler's own frame.
  Vector3 currentAttackDirection{0, 0, 0};

  void OnTriggerEnter(Collider& other) override;
};

}  // namespace rw
