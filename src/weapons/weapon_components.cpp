/*
 * Gives the weapon components' members the names by which they are described, and adds the
 * component types to a registry. Each Describe pairs strings with members; authored settings,
 * references to other objects and live state stand side by side in the same list. Some live fields
 * are set on creation or every frame, so a value given under such a name does not last.
 */
#include "weapons/weapon_components.h"
#include "weapons/blood_splat.h"

#include "platform/animation.h"
#include "platform/audio.h"
#include "platform/physics.h"
#include "platform/rendering.h"
#include "platform/ui.h"
#include "player/player.h"
#include "weapons/aim_direction.h"
#include "weapons/bullet_trail.h"
#include "weapons/collider_damage.h"
#include "weapons/crosshair_distance.h"
#include "weapons/first_person_body.h"
#include "weapons/look_input.h"
#include "weapons/player_shoot.h"
#include "weapons/player_weapon.h"
#include "weapons/weapon_pickup.h"
#include "weapons/weapon_sway.h"

namespace rw {

// The private routine handles and error reporter have no entry; a new public field gets one only
// if a line is added.
void PlayerShoot::Describe(Schema<PlayerShoot>& s) {
  s.Field("player", &PlayerShoot::player);
  // Order matters: a weapon's place in this list is its id, so moving entries changes what the
  // loadout slots, pickups and the tutorial's fixed id 10 equip.
  s.Field("weapons", &PlayerShoot::weapons);
  // Replaced by 1 on creation, whatever is given here.
  s.Field("currentWeaponSlot", &PlayerShoot::currentWeaponSlot);
  // Needs four entries; EquippedWeapon answers 0, the empty hands, for a slot the list lacks.
  s.Field("equippedWeapons", &PlayerShoot::equippedWeapons);
  s.Field("infiniteAmmo", &PlayerShoot::infiniteAmmo);
  s.Field("totalAmmo", &PlayerShoot::totalAmmo);
  s.Field("totalHealthItems", &PlayerShoot::totalHealthItems);
  s.Field("shootMask", &PlayerShoot::shootMask);
  s.Field("shootDetectorMask", &PlayerShoot::shootDetectorMask);
  s.Field("weaponPickupMask", &PlayerShoot::weaponPickupMask);
  s.Field("semiAutomaticShoot", &PlayerShoot::semiAutomaticShoot);
  s.Field("automaticShoot", &PlayerShoot::automaticShoot);
  s.Field("playerAnimator", &PlayerShoot::playerAnimator);
  s.Field("playerHeadAnimator", &PlayerShoot::playerHeadAnimator);
  s.Field("currentWeapon", &PlayerShoot::currentWeapon);
  s.Field("shootStart", &PlayerShoot::shootStart);
  s.Field("crosshair", &PlayerShoot::crosshair);
  s.Field("aimSensitivityMultiplier", &PlayerShoot::aimSensitivityMultiplier);
  s.Field("hitEffect", &PlayerShoot::hitEffect);
  s.Field("medKitPickupButton", &PlayerShoot::medKitPickupButton);
  s.Field("weaponSway", &PlayerShoot::weaponSway);
  s.Field("weaponRecoilTransform", &PlayerShoot::weaponRecoilTransform);
  // ReturnView turns this transform towards the identity, so a tilt authored on it would be
  // levelled out; such a tilt belongs on a parent.
  s.Field("headRecoilTransform", &PlayerShoot::headRecoilTransform);
  s.Field("weaponRecoiling", &PlayerShoot::weaponRecoiling);
  s.Field("headRecoiling", &PlayerShoot::headRecoiling);
  s.Field("shooting", &PlayerShoot::shooting);
  s.Field("aiming", &PlayerShoot::aiming);
  s.Field("aim", &PlayerShoot::aim);
  s.Field("reloading", &PlayerShoot::reloading);
  s.Field("medkitEnableObj", &PlayerShoot::medkitEnableObj);
  s.Field("weaponUI", &PlayerShoot::weaponUI);
  s.Field("ammoCount", &PlayerShoot::ammoCount);
  s.Field("aimButton", &PlayerShoot::aimButton);
  s.Field("reloadButton", &PlayerShoot::reloadButton);
  // A separate member from `crosshair`; the two names differ only in one capital letter.
  s.Field("crossHair", &PlayerShoot::crossHair);
  s.Field("switchWeaponButton", &PlayerShoot::switchWeaponButton);
  s.Field("shootButton", &PlayerShoot::shootButton);
  s.Field("nextPickup", &PlayerShoot::nextPickup);
  s.Field("nextMedKit", &PlayerShoot::nextMedKit);
  // PickupWeapon looks for a Rigidbody on the root, without which the drop gets no push, and for a
  // WeaponPickup in its hierarchy, without which the drop keeps the template's own weapon.
  s.Field("weaponPickupPrefab", &PlayerShoot::weaponPickupPrefab);
  s.Field("setShootButtonActive", &PlayerShoot::setShootButtonActive);
  s.Field("setSwitchButtonActive", &PlayerShoot::setSwitchButtonActive);
  s.Field("shootJoystick", &PlayerShoot::shootJoystick);
  s.Field("ammoText", &PlayerShoot::ammoText);
  s.Field("ammoCircleBar", &PlayerShoot::ammoCircleBar);
  s.Field("rbController", &PlayerShoot::rbController);
  s.Field("levelPlayer", &PlayerShoot::levelPlayer);
  s.Field("tutorialPlayer", &PlayerShoot::tutorialPlayer);
  s.Field("dropOffset", &PlayerShoot::dropOffset);
  // An impulse, so the speed depends on mass: 100 newton-seconds send a 10 kg body off at 10 m/s.
  s.Field("dropForce", &PlayerShoot::dropForce);
  s.Field("healAnimator", &PlayerShoot::healAnimator);
  s.Field("healing", &PlayerShoot::healing);
  s.Field("firstReload", &PlayerShoot::firstReload);
  s.Field("reloadEnableObj", &PlayerShoot::reloadEnableObj);
  s.Field("healEnableObj", &PlayerShoot::healEnableObj);
  s.Field("pickupMedkitDisable", &PlayerShoot::pickupMedkitDisable);
  s.Field("switchWeaponEnable", &PlayerShoot::switchWeaponEnable);
  s.Field("medkitText", &PlayerShoot::medkitText);
  s.Field("hitMarker", &PlayerShoot::hitMarker);
  s.Field("audioSource", &PlayerShoot::audioSource);
  s.Field("hitMarkeraudioSource", &PlayerShoot::hitMarkeraudioSource);
  s.Field("aimButtonOutline", &PlayerShoot::aimButtonOutline);
  s.Field("bulletTrailPrefab", &PlayerShoot::bulletTrailPrefab);
  s.Field("crosshairDist", &PlayerShoot::crosshairDist);
  s.Field("movementAccuracyMultiplier", &PlayerShoot::movementAccuracyMultiplier);
  // The methods offered by name include Heal and AttemptReload, which check their conditions;
  // StartHeal and the reload routines, which do not, stay out.
  s.Method("AttemptReload", &PlayerShoot::AttemptReload);
  s.Method("PickupWeapon", &PlayerShoot::PickupWeapon);
  s.Method("PickupMedkit", &PlayerShoot::PickupMedkit);
  s.Method("Heal", &PlayerShoot::Heal);
  s.Method("SwitchWeapon", &PlayerShoot::SwitchWeapon);
}

// Several names carry an authored value first and a live one later: OnCreate copies `fireRate`,
// `burstRate` and `burstAmount` into their `Set` partners and fills `ammoInMag` from
// `magazineSize`, so values given for those four targets are overwritten.
void PlayerWeapon::Describe(Schema<PlayerWeapon>& s) {
  s.Field("weaponName", &PlayerWeapon::weaponName);
  s.Field("weaponId", &PlayerWeapon::weaponId);
  s.Field("weaponModels", &PlayerWeapon::weaponModels);
  s.Field("stunOnBodyShot", &PlayerWeapon::stunOnBodyShot);
  s.Field("stunOnHeadShot", &PlayerWeapon::stunOnHeadShot);
  s.Field("meleeWeapon", &PlayerWeapon::meleeWeapon);
  s.Field("colliderDamage", &PlayerWeapon::colliderDamage);
  s.Field("meleeDelay", &PlayerWeapon::meleeDelay);
  s.Field("sequentialAttacks", &PlayerWeapon::sequentialAttacks);
  s.Field("lastAttack", &PlayerWeapon::lastAttack);
  s.Field("meleeAttackVariation", &PlayerWeapon::meleeAttackVariation);
  s.Field("meleeAttackVariationStart", &PlayerWeapon::meleeAttackVariationStart);
  s.Field("fireRate", &PlayerWeapon::fireRate);
  s.Field("fireRateSet", &PlayerWeapon::fireRateSet);
  s.Field("range", &PlayerWeapon::range);
  s.Field("bulletsPerShot", &PlayerWeapon::bulletsPerShot);
  s.Field("shotgunReloadStartDelay", &PlayerWeapon::shotgunReloadStartDelay);
  // The shell cycle waits `reloadTime` less this, then this less 0.1 s. Neither wait is negative
  // when this lies between 0.1 and `reloadTime`: a reload time of 0.6 with 0.2 here gives 0.4 and
  // 0.1.
  s.Field("shotgunLoadDelay", &PlayerWeapon::shotgunLoadDelay);
  s.Field("burst", &PlayerWeapon::burst);
  s.Field("burstAmount", &PlayerWeapon::burstAmount);
  s.Field("burstAmountSet", &PlayerWeapon::burstAmountSet);
  s.Field("burstRate", &PlayerWeapon::burstRate);
  s.Field("burstRateSet", &PlayerWeapon::burstRateSet);
  s.Field("muzzleFlash", &PlayerWeapon::muzzleFlash);
  s.Field("currentBackRecoil", &PlayerWeapon::currentBackRecoil);
  s.Field("backRecoilAmount", &PlayerWeapon::backRecoilAmount);
  s.Field("backRecoilSpeed", &PlayerWeapon::backRecoilSpeed);
  s.Field("backResetSpeed", &PlayerWeapon::backResetSpeed);
  s.Field("maxRecoilAmount", &PlayerWeapon::maxRecoilAmount);
  s.Field("currentSideRecoil", &PlayerWeapon::currentSideRecoil);
  s.Field("sideRecoilAmount", &PlayerWeapon::sideRecoilAmount);
  s.Field("sideRecoilSpeed", &PlayerWeapon::sideRecoilSpeed);
  s.Field("sideResetSpeed", &PlayerWeapon::sideResetSpeed);
  s.Field("currentHeadRecoil", &PlayerWeapon::currentHeadRecoil);
  s.Field("headRecoilAmount", &PlayerWeapon::headRecoilAmount);
  s.Field("headRecoilSideAmount", &PlayerWeapon::headRecoilSideAmount);
  s.Field("headRecoilSpeed", &PlayerWeapon::headRecoilSpeed);
  s.Field("headRecoilRegainSpeed", &PlayerWeapon::headRecoilRegainSpeed);
  s.Field("maxHeadRecoil", &PlayerWeapon::maxHeadRecoil);
  s.Field("currentSpreadFactor", &PlayerWeapon::currentSpreadFactor);
  // A shot adds five times this: 0.02 gives 0.1, so ten shots without recovery reach a maximum of
  // 1.0.
  s.Field("spreadFactorMultiplier", &PlayerWeapon::spreadFactorMultiplier);
  // A hundred times this is lost per second: 0.04 gives 4, which clears a spread of 1.0 in 0.25 s.
  s.Field("regainSpreadFactorMultiplier", &PlayerWeapon::regainSpreadFactorMultiplier);
  s.Field("maxSpreadFactor", &PlayerWeapon::maxSpreadFactor);
  s.Field("ammoInMag", &PlayerWeapon::ammoInMag);
  // 0 is meant for the empty hands, entry 0 of the weapon list; UpdateAmmo reports it on any other
  // weapon.
  s.Field("magazineSize", &PlayerWeapon::magazineSize);
  // The last wait of a magazine reload is a quarter of this less 0.1 s, so it is positive only
  // above 0.4 s.
  s.Field("reloadTime", &PlayerWeapon::reloadTime);
  s.Field("bodyDamage", &PlayerWeapon::bodyDamage);
  s.Field("headDamage", &PlayerWeapon::headDamage);
  s.Field("hitForce", &PlayerWeapon::hitForce);
  s.Field("recoilAimMultiplier", &PlayerWeapon::recoilAimMultiplier);
  s.Field("aimWeaponSwayAmount", &PlayerWeapon::aimWeaponSwayAmount);
  s.Field("disableAnimationOnAim", &PlayerWeapon::disableAnimationOnAim);
  s.Field("bloodEffect", &PlayerWeapon::bloodEffect);
  s.Field("shootSoundEffect", &PlayerWeapon::shootSoundEffect);
  s.Field("reloadSoundEffect", &PlayerWeapon::reloadSoundEffect);
  s.Field("reloadSoundEffect2", &PlayerWeapon::reloadSoundEffect2);
  s.Field("equipSoundEffect", &PlayerWeapon::equipSoundEffect);
  s.Field("pitchRange", &PlayerWeapon::pitchRange);
}

// CrosshairSpread eases `crosshairDistance` towards its own target, so a value given here is only
// where that movement starts.
void CrosshairDistance::Describe(Schema<CrosshairDistance>& s) {
  s.Field("crosshairDistance", &CrosshairDistance::crosshairDistance);
  s.Field("crosshairParts", &CrosshairDistance::crosshairParts);
}

void WeaponSway::Describe(Schema<WeaponSway>& s) {
  s.Field("amount", &WeaponSway::amount);
  s.Field("maxamount", &WeaponSway::maxamount);
  s.Field("smooth", &WeaponSway::smooth);
  s.Field("touchField", &WeaponSway::touchField);
  s.Field("touchscreenController", &WeaponSway::touchscreenController);
}

void AimDirection::Describe(Schema<AimDirection>& s) {
  s.Field("playerAnimator", &AimDirection::playerAnimator);
  s.Field("lookTarget", &AimDirection::lookTarget);
  s.Field("offset", &AimDirection::offset);
}

void ColliderDamage::Describe(Schema<ColliderDamage>& s) {
  s.Field("canDamage", &ColliderDamage::canDamage);
  s.Field("playerShoot", &ColliderDamage::playerShoot);
  s.Field("lastLimbHit", &ColliderDamage::lastLimbHit);
  s.Field("currentAttackDirection", &ColliderDamage::currentAttackDirection);
}

void BloodSplat::Describe(Schema<BloodSplat>& s) {
  s.Field("stain", &BloodSplat::stain);
  s.Field("reach", &BloodSplat::reach);
  s.Field("seconds", &BloodSplat::seconds);
  s.Field("minSize", &BloodSplat::minSize);
  s.Field("maxSize", &BloodSplat::maxSize);
}

// `weaponType` is the loadout slot, 1 to 3, and `weaponID` the index in the handler's weapon list.
// PickupWeapon sets both on a dropped copy and then calls RefreshGraphics.
void WeaponPickup::Describe(Schema<WeaponPickup>& s) {
  s.Field("weapons", &WeaponPickup::weapons);
  s.Field("weaponID", &WeaponPickup::weaponID);
  s.Field("weaponType", &WeaponPickup::weaponType);
  s.Method("RefreshGraphics", &WeaponPickup::RefreshGraphics);
}

// A new weapon component needs a line here as well as its Describe. The string is separate from
// the class name, so renaming the class leaves the registered name as it was.
void RegisterWeaponComponents(ComponentRegistry& registry) {
  registry.Add<PlayerShoot>("PlayerShoot");
  registry.Add<BloodSplat>("BloodSplat");
  registry.Add<PlayerWeapon>("PlayerWeapon");
  registry.Add<CrosshairDistance>("CrosshairDistance");
  registry.Add<WeaponSway>("WeaponSway");
  registry.Add<AimDirection>("AimDirection");
  registry.Add<ColliderDamage>("ColliderDamage");
  registry.Add<WeaponPickup>("WeaponPickup");
  registry.Add<BulletTrail>("BulletTrail");
}

}  // namespace rw
