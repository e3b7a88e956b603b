/*
 * Readies a weapon's cooldown, burst and magazine counters for play, and shows or hides its
 * models.
 */
#include "weapons/player_weapon.h"

namespace rw {

void PlayerWeapon::OnCreate() {
  fireRateSet = fireRate;
  burstRateSet = burstRate;
  burstAmountSet = burstAmount;
  ammoInMag = magazineSize;
}

void PlayerWeapon::ShowModels(bool shown) const {
  for (const auto& model : weaponModels) {
    if (model) model->SetActive(shown);
  }
}

}  // namespace rw
