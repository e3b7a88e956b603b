/*
 * Hides the pickup's models, then shows the one its weapon id selects, at creation and again
 * whenever RefreshGraphics is called.
 */
#include "weapons/weapon_pickup.h"

#include <string>

#include "common/presentation.h"

namespace rw {

void WeaponPickup::OnCreate() {
  RefreshGraphics();
}

void WeaponPickup::RefreshGraphics() {
  for (const auto& model : weapons) {
    if (model) model->SetActive(false);
  }
  const int index = weaponID - 1;
  // Id 2 shows index 1; id 0 gives -1, which leaves the models hidden and reports an error.
  if (index < 0 || index >= static_cast<int>(weapons.size())) {
    contentErrors_.Report(*this, "WeaponPickup", "weapons",
                          WithNumber("has no model for weapon id ", weaponID));
    return;
  }
  if (weapons[index]) weapons[index]->SetActive(true);
}

}  // namespace rw
