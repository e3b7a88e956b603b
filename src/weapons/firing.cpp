/*
 * Runs the player's weapon frame by frame: cooldowns, reload requests, firing, spread recovery and
 * aiming. A fire request passes through AttemptShoot, which checks cooldown and ammunition and
 * then starts a single shot, a burst or a melee swing. Shots and bursts both end in Shoot, which
 * spends the round and casts the rays. Timers, ammunition and spread live on the held weapon,
 * while the shooting, aiming and reloading flags live on the handler.
 */
#include <algorithm>
#include <string>

#include "common/presentation.h"
#include "platform/input.h"
#include "platform/physics.h"
#include "platform/preferences.h"
#include "platform/rendering.h"
#include "platform/schema/template_pool.h"
#include "state/preference_keys.h"
#include "weapons/crosshair_distance.h"
#include "weapons/first_person_body.h"
#include "weapons/player_shoot.h"
#include "weapons/player_weapon.h"
#include "weapons/weapon_sway.h"

namespace rw {
namespace {

constexpr float kCooldownFloor = -0.1f;       // seconds; the cooldown stops counting here
constexpr float kAutomaticFireRange = 10.0f;  // metres

float StoredLookSensitivity(Scene& scene) {
  const PreferenceStore* store = PreferenceStore::Of(scene);
  return store ? store->GetFloat(keys::kLookSensitivity, 0.0f) : 0.0f;
}

float ClampSpread(float spread, float maxSpread) {
  // The upper bound is raised to at least 0 because std::clamp is undefined when its bounds are
  // reversed.
  return std::clamp(spread, 0.0f, std::max(maxSpread, 0.0f));
}

}  // namespace

PlayerWeapon* PlayerShoot::weapon() const {
  return currentWeapon.get();
}

void PlayerShoot::OnCreate() {
  UpdateAmmo();
  currentWeaponSlot = 1;
  if (levelPlayer) StartRoutine(resetWeaponDelay());
  if (tutorialPlayer) StartRoutine(resetWeaponDelayTutorial());
  ShowText(medkitText, std::to_string(totalHealthItems));
}

void PlayerShoot::FrameTick() {
  PlayerWeapon* held = weapon();
  if (!held) return;
  const float dt = scene().time().deltaTime;

  CrosshairSpread();
  // fireRate is the cooldown still to run, in seconds, not a rate: Shoot refills it from
  // fireRateSet and firing needs it at 0 or below.
  if (held->fireRate > kCooldownFloor) held->fireRate -= dt;
  // The pause between bursts counts down only once the current burst has its full count, so a
  // running burst does not use up its own pause.
  if (held->burst && held->burstAmount >= held->burstAmountSet) held->burstRate -= dt;

  const Input* input = Input::Of(scene());
  if (input && input->GetKeyDown(Key::R)) AttemptReload();
  // Asked again on each frame while the magazine is empty, so AttemptReload has to cope with
  // repeated calls.
  if (held->ammoInMag == 0 && !tutorialPlayer) AttemptReload();

  if (shooting) AttemptShoot();
  // The spread is held only while fire is requested on a weapon that could fire but
  // does not: the frame of a shot restarts the cooldown, so it recovers there too.
  if (!(shooting && held->fireRate <= 0 && !reloading)) {
    // Recovery is linear in time: a multiplier of 0.001 takes off 0.1 spread per second, down to
    // 0.
    held->currentSpreadFactor =
        ClampSpread(held->currentSpreadFactor + held->regainSpreadFactorMultiplier * -100 * dt,
                    held->maxSpreadFactor);
  }

  // A weapon with fewer than two pellets waits for its reload to end before aiming; a multi-pellet
  // weapon may aim during it.
  if (aim && !aiming && (held->bulletsPerShot < 2 || !reloading)) {
    Aim();
  } else if (!aim && aiming) {
    unAim();
  }

  ReturnWeaponHolder();
  ReturnView();
  // Comes after the firing step, so a detector found in this frame leads to a shot in the next one
  // at the earliest.
  AutomaticShootInterval();
  ProbePickups();
}

void PlayerShoot::AttemptShoot() {
  PlayerWeapon* held = weapon();
  if (!held) return;
  // Only a multi-pellet weapon may fire in mid-reload, and then only with a round in the magazine.
  if (held->fireRate > 0 || held->ammoInMag <= 0 || (reloading && held->bulletsPerShot < 2)) {
    return;
  }
  // The shot cuts the reload short. The animator and the flag are reset here because the stopped
  // routine runs no further.
  if (lastReload.valid()) {
    StopRoutine(lastReload);
    SetBool(playerAnimator, "Reload", false);
    reloading = false;
  }
  if (!held->burst) {
    if (!held->meleeWeapon) {
      Shoot();
      PlayClip(audioSource, held->shootSoundEffect,
               scene().random().Range(held->pitchRange.x, held->pitchRange.y));
    } else {
      MeleeAttack();
    }
  } else if (held->burstRate <= 0) {
    lastBurst = StartRoutine(Burst());
  }
}

void PlayerShoot::Shoot() {
  PlayerWeapon* held = weapon();
  if (!held) return;
  // Takes a round without checking for one: both AttemptShoot and Burst make sure that ammoInMag
  // is above 0 first.
  held->ammoInMag -= 1;
  UpdateAmmo();
  held->fireRate = held->fireRateSet;
  // Spread grows before the rays are cast, so the shot itself already feels it. A multiplier of
  // 0.002 adds 0.01 per shot.
  held->currentSpreadFactor = ClampSpread(
      held->currentSpreadFactor + 5 * held->spreadFactorMultiplier, held->maxSpreadFactor);
  // One round can cast several rays: 8 pellets make 8 raycasts for a single unit of ammunition,
  // and 0 still casts one.
  const int rays = held->bulletsPerShot > 1 ? held->bulletsPerShot : 1;
  for (int ray = 0; ray < rays; ++ray) FireRaycast();
  ShootAnimation(-1);
  Recoil();
}

Routine PlayerShoot::Burst() {
  PlayerWeapon* held = weapon();
  if (!held) co_return;
  // Refilling the pause and zeroing the count together keep AttemptShoot from starting a second
  // burst over this one, as long as burstRateSet is above 0.
  held->burstRate = held->burstRateSet;
  held->burstAmount = 0;
  const int shots = held->burstAmountSet;
  for (int shot = 0; shot < shots; ++shot) {
    // A switch stops the burst, so the weapon in hand is still the burst's weapon.
    held = weapon();
    if (!held) co_return;
    if (held->ammoInMag > 0) {
      PlayClip(audioSource, held->shootSoundEffect,
               scene().random().Range(held->pitchRange.x, held->pitchRange.y));
      Shoot();
      held->burstAmount += 1;
      co_await WaitSeconds(held->fireRateSet);
    } else {
      AttemptReload();
    }
  }
  held = weapon();
  // Shots skipped for lack of ammunition leave the count short, and FrameTick would then never run
  // down the pause. A burst that fired 2 of 3 is therefore marked as 3.
  if (held && held->burstAmount < held->burstAmountSet) held->burstAmount = held->burstAmountSet;
}

void PlayerShoot::ShootAnimation(int meleeAttackNum) {
  PlayerWeapon* held = weapon();
  if (!held) return;
  if (held->meleeWeapon) SetInteger(playerAnimator, "MeleeAttackNum", meleeAttackNum);
  if (!aiming || held->disableAnimationOnAim) SetTrigger(playerAnimator, "Shoot");
  if (held->muzzleFlash) held->muzzleFlash->Play();
}

void PlayerShoot::SpawnEffect(float timeBeforeDestroy, const TemplateRef& objToSpawn,
                              Vector3 position, Quaternion rotation) {
  if (SceneObject* copy = TemplatePool::Of(scene()).Spawn(objToSpawn, position, rotation)) {
    // The copy is handed back after the delay, so callers need not keep track of it.
    scene().Remove(*copy, timeBeforeDestroy);
  }
}

void PlayerShoot::AutomaticShootInterval() {
  // Outside the automatic modes the shooting flag is left as other input set it.
  if (!(automaticShoot || (semiAutomaticShoot && aiming))) return;
  if (!shootStart) return;
  const auto hit = PhysicsWorld::Of(scene()).Raycast(shootStart->position(), shootStart->forward(),
                                                     kAutomaticFireRange, shootDetectorMask);
  // Written on a miss as well, so fire stops as soon as the detector leaves the ray.
  shooting = hit && hit->collider && hit->collider->CompareTag("ShootDetector");
}

void PlayerShoot::Aim() {
  PlayerWeapon* held = weapon();
  if (semiAutomaticShoot) Show(shootJoystick, false);
  Show(aimButtonOutline, true);
  if (rbController) {
    // Computed from the stored setting, not from the current value, so repeated aiming does not
    // compound. With no preference store the result is 0.
    rbController->SetLookSensitivity(StoredLookSensitivity(scene()) * aimSensitivityMultiplier);
    rbController->SetAiming(true);
  }
  SetBool(playerAnimator, "Aim", true);
  SetBool(playerHeadAnimator, "Aim", true);
  Show(crosshair, false);
  // unAim divides by the same factor, so the calls must pair up with the same weapon in hand: a
  // sway of 2 with factor 0.5 becomes 1, then 2 again.
  if (weaponSway && held) weaponSway->amount *= held->aimWeaponSwayAmount;
  aiming = true;
}

void PlayerShoot::unAim() {
  PlayerWeapon* held = weapon();
  if (!automaticScheme()) Show(shootJoystick, true);
  Show(aimButtonOutline, false);
  if (rbController) {
    rbController->SetLookSensitivity(StoredLookSensitivity(scene()));
    rbController->SetAiming(false);
  }
  SetBool(playerAnimator, "Aim", false);
  SetBool(playerHeadAnimator, "Aim", false);
  Show(crosshair, true);
  if (weaponSway) {
    weaponSway->enabled = true;
    // A zero factor would turn the sway into infinity; content must not author one.
    if (held && held->aimWeaponSwayAmount != 0) {
      weaponSway->amount /= held->aimWeaponSwayAmount;
    } else if (held) {
      contentErrors_.Report(*held, "PlayerWeapon", "aimWeaponSwayAmount", "must not be 0");
    }
  }
  aiming = false;
}

}  // namespace rw
