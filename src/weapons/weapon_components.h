#pragma once

#include "platform/schema.h"

namespace rw {

/// PlayerShoot, PlayerWeapon, CrosshairDistance, WeaponSway, AimDirection, ColliderDamage,
/// WeaponPickup and BulletTrail.
void RegisterWeaponComponents(ComponentRegistry& registry);

}  // namespace rw
