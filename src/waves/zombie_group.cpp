/*
 * Activates one list of objects when the player enters and then, if asked, damages and deactivates
 * the other, so an object in both lists ends inactive.
 */
#include "waves/zombie_group.h"

#include "platform/physics.h"
#include "zombies/zombie.h"

namespace rw {
namespace {

constexpr int kDisablingDamage = 100;

}  // namespace

void ZombieGroup::OnTriggerEnter(Collider& other) {
  if (!other.CompareTag("Player")) return;
  for (const Ref<SceneObject>& zombie : zombies) {
    if (zombie) zombie->SetActive(true);
  }
  if (!disableGroup) return;
  for (const Ref<SceneObject>& zombie : zombiesToDisable) {
    if (!zombie) continue;
    // Damage lands before the object is hidden; one without a Zombie is only hidden.
    if (auto* target = zombie->GetComponent<Zombie>()) target->TakeDamage(kDisablingDamage, false);
    zombie->SetActive(false);
  }
}

}  // namespace rw
