/*
 * Carries a melee swing from attack choice to damage. MeleeAttack picks the attack, sets the push
 * direction and arms the weapon's damage volume; hit boxes entering that volume come back through
 * DoMeleeDamage. CanDamageTime watches the cooldown and disarms the volume when the swing is over.
 * The weapon's fireRate thus serves as both attack cooldown and swing length.
 */
#include "common/presentation.h"
#include "platform/physics.h"
#include "player/player.h"
#include "weapons/collider_damage.h"
#include "weapons/first_person_body.h"
#include "weapons/melee_attacks.h"
#include "weapons/player_shoot.h"
#include "weapons/player_weapon.h"
#include "weapons/zombie_target.h"

namespace rw {
namespace {

constexpr float kBloodSeconds = 2.0f;
constexpr float kLimbForceScale = 1.5f;

}  // namespace

void PlayerShoot::MeleeAttack() {
  PlayerWeapon* held = weapon();
  if (!held) return;
  PlayClip(audioSource, held->shootSoundEffect,
           scene().random().Range(held->pitchRange.x, held->pitchRange.y));
  const bool running = rbController && rbController->running();
  const int attack =
      NextMeleeAttack(held->sequentialAttacks, held->lastAttack, held->meleeAttackVariationStart,
                      held->meleeAttackVariation, running, scene().random());
  ColliderDamage* volume = held->colliderDamage.get();
  if (volume) {
    volume->currentAttackDirection =
        MeleePushDirection(attack, running, volume->currentAttackDirection);
  }
  ShootAnimation(attack);
  // Must be set before the routine starts, which takes a cooldown at 0 or below as the end of the
  // swing.
  held->fireRate = held->fireRateSet;
  if (volume) volume->canDamage = true;
  StartRoutine(CanDamageTime());
}

Routine PlayerShoot::CanDamageTime() {
  // A switch in mid-swing ends the swing and disarms its volume: otherwise the blade put
  // away would stay armed and strike zombies with no swing at all.
  Ref<PlayerWeapon> swinging = currentWeapon;
  Ref<ColliderDamage> swung = swinging ? swinging->colliderDamage : nullptr;
  for (;;) {
    PlayerWeapon* held = weapon();
    if (held && held == swinging.get() && held->fireRate > 0) {
      co_await NextFrame();
      continue;
    }
    // Covers the weapon in hand and the one that swung. Without a switch both are the same volume,
    // and clearing it twice changes nothing.
    for (ColliderDamage* volume : {held ? held->colliderDamage.get() : nullptr, swung.get()}) {
      if (!volume) continue;
      // Forgetting the last zombie lets the next swing strike the same body again.
      volume->lastLimbHit = nullptr;
      volume->canDamage = false;
    }
    co_return;
  }
}

void PlayerShoot::DoMeleeDamage(bool head, Transform& zombie, Vector3 direction) {
  PlayerWeapon* held = weapon();
  if (!held) return;
  if (hitMarkeraudioSource) {
    hitMarkeraudioSource->pitch = scene().random().Range(1.0f, 1.5f);
    hitMarkeraudioSource->Play();
  }
  if (ZombieTarget* target = zombie.root().object().GetComponent<ZombieTarget>()) {
    if (head) {
      // Tested before the damage, so a killing head strike still counts.
      if (!target->isDead() && player) player->headShots += 1;
      target->TakeDamage(held->headDamage, held->stunOnHeadShot);
    } else {
      target->TakeDamage(held->bodyDamage, held->stunOnBodyShot);
    }
    // The marker is not delayed, as a strike has no further pellets to wait for.
    ConfirmHit(*target, head, false);
  }
  // Trigger entry supplies no contact point, so the hit box's own position stands in for it here
  // and for the push below.
  SpawnEffect(kBloodSeconds, held->bloodEffect, zombie.position(), zombie.rotation());
  if (auto* limb = zombie.object().GetComponent<Rigidbody>()) {
    limb->AddForceAtPosition(
        transform().TransformDirection(direction) * held->hitForce * kLimbForceScale,
        zombie.position(), ForceMode::Force);
  }
}

}  // namespace rw
