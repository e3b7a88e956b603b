#include "weapons/collider_damage.h"

#include "platform/physics.h"
#include "weapons/player_shoot.h"

namespace rw {

void ColliderDamage::OnTriggerEnter(Collider& other) {
  if (!canDamage || !playerShoot) return;
  Transform& zombie = other.transform().root();
  const bool head = other.CompareTag("ZombieHeadHitBox");
  // Heads are never ignored, so a volume that passes a head twice strikes it twice.
  if (lastLimbHit && lastLimbHit.get() == &zombie && !head) return;
  if (head || other.CompareTag("ZombieHitBox")) {
    playerShoot->DoMeleeDamage(head, other.transform(), currentAttackDirection);
    lastLimbHit = &zombie;
  }
}

}  // namespace rw
