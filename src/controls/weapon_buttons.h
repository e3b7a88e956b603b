#pragma once

#include "platform/scene.h"

namespace rw {

template <class T>
class Schema;
class PlayerShoot;

/// Each press aims or stops aiming.
class AimButton : public Component {
 public:
  Ref<PlayerShoot> playerShoot;

  static void Describe(Schema<AimButton>& s);

  void OnPointerDown(PointerEvent& event) override;
};

/// Switches to the next equipped weapon on a press or on the key Q.
class SwitchWeaponButton : public Component {
 public:
  /// The tutorial's first switch puts this weapon into the melee slot.
  static constexpr int kTutorialMeleeWeapon = 9;

  Ref<PlayerShoot> playerShoot;

  static void Describe(Schema<SwitchWeaponButton>& s);

  void OnPointerDown(PointerEvent& event) override;
  void FrameTick() override;

  /// Cycles through loadout slots 1 to 3, skipping empty ones; nothing when all are empty.
  void SwitchWeapon();
};

}  // namespace rw
