/*
 * Refills the held weapon, a whole magazine at once or shell by shell, and draws the ammunition
 * display. AttemptReload picks the routine; each holds `reloading` from start to end and works on
 * the weapon it began with, while the reserve is shared by all weapons. UpdateAmmo shows the
 * weapon in hand.
 */
#include <string>

#include "common/presentation.h"
#include "weapons/ammunition.h"
#include "weapons/player_shoot.h"
#include "weapons/player_weapon.h"

namespace rw {

void PlayerShoot::AttemptReload() {
  PlayerWeapon* held = weapon();
  if (!held || !ReloadPossible(reloading, held->ammoInMag, held->magazineSize, totalAmmo)) return;
  // Exactly 1 ray per shot means a magazine; any other count loads single shells.
  lastReload = StartRoutine(held->bulletsPerShot == 1 ? ReloadTime() : ShotgunReloadTime());
}

void PlayerShoot::SetReloadAnimation(bool on) {
  SetBool(playerAnimator, "Reload", on);
}

// The waits add up to the reload time less 0.1 s: for 2 s they are 0.5, 1.0 and 0.4. Rounds move
// only after the last one, so a reload stopped earlier changes neither magazine nor reserve.
Routine PlayerShoot::ReloadTime() {
  Ref<PlayerWeapon> held = currentWeapon;
  if (!held) co_return;
  const float t = held->reloadTime;
  reloading = true;
  SetReloadAnimation(true);
  co_await WaitSeconds(0.25f * t);

  if (held) PlayClip(audioSource, held->reloadSoundEffect2, scene().random().Range(1.0f, 1.5f));
  co_await WaitSeconds(0.5f * t);

  if (held && audioSource) {
    audioSource->clip = held->reloadSoundEffect;  // keeps the pitch of the first half
    audioSource->Play();
  }
  co_await WaitSeconds(0.25f * t - 0.1f);

  SetReloadAnimation(false);
  if (held) {
    const Magazine after =
        RefillMagazine({held->ammoInMag, totalAmmo}, held->magazineSize, infiniteAmmo);
    held->ammoInMag = after.ammoInMag;
    totalAmmo = after.totalAmmo;
  }
  if (tutorialPlayer && firstReload) {
    Show(shootButton, true);
    Show(reloadEnableObj, true);
    Show(aimButton, true);
    firstReload = false;
  }
  if (audioSource) {
    audioSource->loop = false;
    audioSource->Stop();
  }
  UpdateAmmo();
  reloading = false;
}

Routine PlayerShoot::ShotgunReloadTime() {
  Ref<PlayerWeapon> held = currentWeapon;
  if (!held) co_return;
  aim = false;
  reloading = true;
  SetReloadAnimation(true);
  co_await WaitSeconds(held->shotgunReloadStartDelay);
  for (;;) {
    if (!held || held->ammoInMag >= held->magazineSize || totalAmmo <= 0) {
      SetReloadAnimation(false);
      reloading = false;
      co_return;
    }
    PlayClip(audioSource, held->reloadSoundEffect, scene().random().Range(1.0f, 1.5f));
    co_await WaitSeconds(held->reloadTime - held->shotgunLoadDelay);
    // Back to the check above, which ends the reload and clears the flag.
    if (!held) continue;
    // Each shell counts as it goes in, so stopping the reload keeps those already loaded.
    held->ammoInMag += 1;
    if (!infiniteAmmo) totalAmmo -= 1;
    UpdateAmmo();
    co_await WaitSeconds(held->shotgunLoadDelay - 0.1f);
    co_await NextFrame();
  }
}

void PlayerShoot::UpdateAmmo() {
  PlayerWeapon* held = weapon();
  if (!held) return;
  ShowText(ammoText, AmmoText(held->ammoInMag, totalAmmo, infiniteAmmo));
  // The bar is the magazine's gauge whether or not the reserve is counted.
  if (!ammoCircleBar) return;
  if (held->magazineSize != 0) {
    // The cast keeps 15 of 30 at 0.5; integer division would give 0.
    SetFill(ammoCircleBar, static_cast<float>(held->ammoInMag) / held->magazineSize);
    return;
  }
  // The empty hands carry no magazine by design; any other weapon without one is a fault.
  const bool emptyHands = !weapons.empty() && weapons.front() == currentWeapon;
  if (!emptyHands) {
    contentErrors_.Report(*held, "PlayerWeapon", "magazineSize",
                          "is 0; the magazine display shows it empty");
  }
  SetFill(ammoCircleBar, 0);
}

}  // namespace rw
