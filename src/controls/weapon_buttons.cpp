/*
 * Turns a press on two on-screen buttons, and the key Q, into changes on the PlayerShoot each
 * button refers to. With no PlayerShoot set, input does nothing.
 */
#include "controls/weapon_buttons.h"

#include "controls/weapon_cycle.h"
#include "platform/input.h"
#include "weapons/player_shoot.h"

namespace rw {

void AimButton::OnPointerDown(PointerEvent&) {
  if (PlayerShoot* shooter = playerShoot.get()) shooter->aim = !shooter->aim;
}

void SwitchWeaponButton::OnPointerDown(PointerEvent&) {
  SwitchWeapon();
}

void SwitchWeaponButton::FrameTick() {
  const Input* input = Input::Of(scene());
  if (input && input->GetKeyDown(Key::Q)) SwitchWeapon();
}

void SwitchWeaponButton::SwitchWeapon() {
  PlayerShoot* shooter = playerShoot.get();
  if (!shooter || !NextEquippedSlot(shooter->equippedWeapons, shooter->currentWeaponSlot)) return;
  // Reached only when some slot already holds a weapon; clearing the flag makes this branch run
  // once.
  if (shooter->tutorialPlayer) {
    shooter->SetEquippedWeapon(3, kTutorialMeleeWeapon);
    if (SceneObject* hint = shooter->switchWeaponEnable.get()) hint->SetActive(true);
    shooter->tutorialPlayer = false;
  }
  // Looked up again, as the tutorial branch may have changed the loadout since the check above.
  const std::optional<int> slot =
      NextEquippedSlot(shooter->equippedWeapons, shooter->currentWeaponSlot);
  shooter->currentWeaponSlot = *slot;
  shooter->SwitchWeapon(shooter->EquippedWeapon(*slot));
}

}  // namespace rw
