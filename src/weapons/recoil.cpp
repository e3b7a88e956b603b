/*
 * Kicks the weapon holder and the view on a shot, lets both settle again, and moves the crosshair
 * parts to match the spread. Recoil stores the kick in the held weapon and starts one routine for
 * the holder and one for the view. A running routine keeps `weaponRecoiling` or `headRecoiling`
 * set, and the matching Return method stands back until the flag clears, so the two do not pull
 * against each other. Each step covers a share of the remaining gap, so movement slows near its
 * target.
 */
#include <algorithm>

#include <glm/geometric.hpp>

#include "weapons/crosshair_distance.h"
#include "weapons/first_person_body.h"
#include "weapons/player_shoot.h"
#include "weapons/player_weapon.h"

namespace rw {
namespace {

constexpr float kKickDoneDistance = 0.0075f;  // metres
constexpr float kViewKickDoneAngle = 1.5f;    // degrees
constexpr float kCrosshairRate = 15.0f;       // per second

/// [-bound, bound]; a negative authored bound acts as 0 rather than breaking the clamp.
float ClampSymmetric(float value, float bound) {
  const float limit = std::abs(bound);
  return std::clamp(value, -limit, limit);
}

}  // namespace

void PlayerShoot::Recoil() {
  if (aiming) {
    CalculateRecoilAim();
  } else {
    CalculateRecoil();
  }
}

void PlayerShoot::CalculateRecoil() {
  PlayerWeapon* held = weapon();
  if (!held) return;
  // Backward is negative: an amount of 1.0 with a bound of 0.2 gives -1.0, cut to -0.2.
  held->currentBackRecoil = ClampSymmetric(-held->backRecoilAmount, held->maxRecoilAmount);
  held->currentSideRecoil = scene().random().Range(-held->sideRecoilAmount, held->sideRecoilAmount);
  lastRecoil = StartRoutine(WeaponRecoilMove());
  // Rapid hip fire stacks view kicks on purpose: the view climbs while fire is held.
  lastHeadRecoil = StartRoutine(HeadRecoil());
}

void PlayerShoot::CalculateRecoilAim() {
  PlayerWeapon* held = weapon();
  if (!held) return;
  const float m = held->recoilAimMultiplier;
  // Amount and bound shrink together: 1.0 and 0.2 at a multiplier of 0.5 give -0.5, cut to -0.1.
  held->currentBackRecoil =
      ClampSymmetric(-(held->backRecoilAmount * m), held->maxRecoilAmount * m);
  held->currentSideRecoil =
      scene().random().Range(-held->sideRecoilAmount * m, held->sideRecoilAmount * m);
  lastRecoil = StartRoutine(WeaponRecoilMove());
  // Unlike hip fire, an aimed shot adds no view kick while one is still running.
  if (!headRecoiling) lastHeadRecoil = StartRoutine(HeadRecoil());
}

Routine PlayerShoot::WeaponRecoilMove() {
  Ref<PlayerWeapon> held = currentWeapon;
  Ref<Transform> holder = weaponRecoilTransform;
  if (!held || !holder) co_return;
  const Vector3 target{held->currentSideRecoil, holder->localPosition.y, held->currentBackRecoil};
  // Only the backward part is tested: a holder already within 7.5 mm of the target depth, or
  // behind it, is not moved, whatever the sideways kick.
  if (holder->localPosition.z - target.z <= kKickDoneDistance) {
    weaponRecoiling = false;
    held->currentBackRecoil = 0;
    co_return;
  }
  for (;;) {
    weaponRecoiling = true;
    // At 0.02 s per frame and a speed of 10 the step is a fifth of the gap: from 0 towards -0.2
    // the first frame reaches -0.04.
    const float t = scene().time().deltaTime * held->backRecoilSpeed;
    holder->localPosition = Lerp(holder->localPosition, target, t);
    const float distance = glm::distance(target, holder->localPosition);
    co_await NextFrame();
    // The weapon or holder may be gone after the wait; the flag must still clear, or
    // ReturnWeaponHolder would stay blocked.
    if (!held || !holder) {
      weaponRecoiling = false;
      co_return;
    }
    if (distance <= kKickDoneDistance) {
      weaponRecoiling = false;
      held->currentBackRecoil = 0;
      co_return;
    }
  }
}

Routine PlayerShoot::HeadRecoil() {
  Ref<PlayerWeapon> held = currentWeapon;
  Ref<Transform> view = headRecoilTransform;
  if (!held || !view) co_return;
  headRecoiling = true;
  const float side =
      scene().random().Range(-held->headRecoilSideAmount, held->headRecoilSideAmount);
  const Vector3 e = view->localEulerAngles();
  // The target is taken from the present rotation, so a kick that starts on a raised view raises
  // it further.
  const Quaternion target = Euler(e.x - held->headRecoilAmount, e.y + side, e.z);
  // A whole kick of 1.5 degrees or less counts as done and does not turn the view.
  if (Angle(target, view->localRotation) <= kViewKickDoneAngle) {
    headRecoiling = false;
    co_return;
  }
  for (;;) {
    headRecoiling = true;
    const float t = scene().time().deltaTime * held->headRecoilSpeed;
    view->localRotation = Lerp(view->localRotation, target, t);
    const float angle = Angle(target, view->localRotation);
    co_await NextFrame();
    if (!held || !view || angle <= kViewKickDoneAngle) {
      headRecoiling = false;
      co_return;
    }
  }
}

void PlayerShoot::ReturnWeaponHolder() {
  PlayerWeapon* held = weapon();
  Transform* holder = weaponRecoilTransform.get();
  if (weaponRecoiling || !held || !holder) return;
  const Vector3 rest{0, holder->localPosition.y, 0};
  if (holder->localPosition != rest) {
    holder->localPosition =
        Lerp(holder->localPosition, rest, scene().time().deltaTime * held->backResetSpeed);
  }
}

void PlayerShoot::ReturnView() {
  PlayerWeapon* held = weapon();
  Transform* view = headRecoilTransform.get();
  if (headRecoiling || !held || !view) return;
  const Quaternion rest{1, 0, 0, 0};
  if (view->localRotation == rest) return;
  // While fire is held on a weapon ready to shoot, the view stays where the kicks left it.
  if (!shooting || held->fireRate > 0 || held->burstRate > 0 || reloading) {
    view->localRotation =
        Lerp(view->localRotation, rest, scene().time().deltaTime * held->headRecoilRegainSpeed);
  }
}

void PlayerShoot::CrosshairSpread() {
  PlayerWeapon* held = weapon();
  const FirstPersonBody* body = rbController.get();
  // Set before the early return, so the factor is fresh even without a crosshair or weapon.
  movementAccuracyMultiplier = MovementAccuracyMultiplier(body ? body->runAxis() : Vector2{0, 0},
                                                          body && body->runRequested());
  if (!crosshairDist || !held) return;
  const float target = CrosshairTarget(held->currentSpreadFactor, movementAccuracyMultiplier);
  crosshairDist->crosshairDistance =
      Lerp(crosshairDist->crosshairDistance, target, scene().time().deltaTime * kCrosshairRate);
}

}  // namespace rw
