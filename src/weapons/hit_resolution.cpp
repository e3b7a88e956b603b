/*
 * Resolves what a shot strikes. FireRaycast casts one spread ray and passes a hit to OnHit, which
 * spawns the effect, applies head or body damage and leaves markers and kill credit to ConfirmHit.
 * Two routines finish work at the end of the frame: the hit marker of multi-pellet weapons and the
 * push on a dead zombie's limb.
 */
#include "common/presentation.h"
#include "platform/physics.h"
#include "platform/rendering.h"
#include "player/player.h"
#include "weapons/player_shoot.h"
#include "weapons/player_weapon.h"
#include "weapons/zombie_target.h"

namespace rw {
namespace {

constexpr float kTrailSeconds = 5.0f;
constexpr float kImpactSeconds = 0.5f;
constexpr float kBloodSeconds = 2.0f;
constexpr float kLimbForceScale = 1.5f;

ZombieTarget* ZombieOf(Transform& struck) {
  // The ray strikes a hit box somewhere in the hierarchy, while the zombie component is looked up
  // on its root.
  return struck.root().object().GetComponent<ZombieTarget>();
}

}  // namespace

void PlayerShoot::FireRaycast() {
  PlayerWeapon* held = weapon();
  if (!held || !shootStart) return;
  const Vector3 forward = shootStart->forward();
  const float spread = held->currentSpreadFactor;
  // With spread 0.02 and forward (0, 0, 1), x and y each stay within 0.02, about one degree to a
  // side.
  const float r1 = scene().random().Range(-spread, spread);
  const float r2 = scene().random().Range(-spread, spread);
  // The offsets go onto the world x and y of the forward vector, unnormalised: that is
  // how this game's spread has always behaved.
  const Vector3 direction{forward.x + r1, forward.y + r2, forward.z};
  if (const auto hit = PhysicsWorld::Of(scene()).Raycast(shootStart->position(), direction,
                                                         held->range, shootMask)) {
    OnHit(*hit);
  }
  // Each ray draws a trail, hit or miss. It starts at the muzzle, although the ray itself starts
  // at shootStart.
  if (held->muzzleFlash) {
    SpawnEffect(kTrailSeconds, bulletTrailPrefab, held->muzzleFlash->transform().position(),
                LookRotation(direction));
  }
}

void PlayerShoot::OnHit(const RaycastHit& hit) {
  if (!hit.collider) return;
  const bool body = hit.collider->CompareTag("ZombieHitBox");
  const bool head = hit.collider->CompareTag("ZombieHeadHitBox");
  if (!body && !head) {
    SpawnEffect(kImpactSeconds, hitEffect, hit.point, LookRotation(hit.normal));
    return;
  }
  PlayerWeapon* held = weapon();
  if (!held) return;

  if (hitMarkeraudioSource) {
    hitMarkeraudioSource->pitch = scene().random().Range(1.0f, 1.5f);
    hitMarkeraudioSource->Play();
  }
  Transform& struck = hit.collider->transform();
  ZombieTarget* zombie = ZombieOf(struck);
  SpawnEffect(kBloodSeconds, held->bloodEffect, hit.point, LookRotation(hit.normal));
  if (!zombie) return;  // a hit box outside any zombie: content places none

  // Counted before the damage, so the headshot that kills counts and later ones on the body do
  // not.
  if (head && !zombie->isDead() && player) player->headShots += 1;
  if (head) {
    zombie->TakeDamage(held->headDamage, held->stunOnHeadShot);
  } else {
    zombie->TakeDamage(held->bodyDamage, held->stunOnBodyShot);
  }
  ConfirmHit(*zombie, head, held->bulletsPerShot != 1);
  // Also true for hits on a zombie that was dead already, so further shots keep pushing the body.
  if (zombie->isDead()) StartRoutine(AddForceToLimb(&struck.object(), hit.point));
}

void PlayerShoot::ConfirmHit(ZombieTarget& zombie, bool head, bool delayedMarker) {
  // Credits a kill once however many pellets land. If the third of 8 kills, it scores and marks
  // the zombie, and the other five return here.
  if (zombie.killCounted()) return;
  if (zombie.isDead()) {
    SetTrigger(hitMarker, head ? "HeadKillConfirmed" : "KillConfirmed");
    if (player) {
      player->zombiesKilled += 1;
      player->UpdatePoints();
    }
    zombie.MarkKillCounted();
  } else if (!delayedMarker) {
    SetTrigger(hitMarker, head ? "HeadshotHit" : "Hit");
  } else {
    // Held back because the remaining pellets of this shot are still to be resolved.
    StartRoutine(ShotGunHitMarkerDelay(head, &zombie));
  }
}

Routine PlayerShoot::ShotGunHitMarkerDelay(bool head, Ref<ZombieTarget> zombie) {
  co_await EndOfFrame();
  // A later pellet of the same shot may have killed it: then the kill marker stands alone.
  if (zombie && !zombie->isDead()) SetTrigger(hitMarker, head ? "HeadShotHit" : "Hit");
}

Routine PlayerShoot::AddForceToLimb(Ref<SceneObject> limb, Vector3 point) {
  co_await EndOfFrame();
  PlayerWeapon* held = weapon();
  // Limb and weapon are checked after the wait, since either may have gone in the meantime.
  if (!limb || !held) co_return;
  if (auto* body = limb->GetComponent<Rigidbody>()) {
    body->AddForceAtPosition(transform().forward() * held->hitForce * kLimbForceScale, point,
                             ForceMode::Force);
  }
}

}  // namespace rw
