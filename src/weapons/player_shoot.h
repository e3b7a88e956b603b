#pragma once

// The weapon handler: the loadout, firing, hit resolution, recoil, reloading, melee,
// switching, pickups and healing of the player. Split by topic into firing.cpp,
// hit_resolution.cpp, recoil.cpp, reloading.cpp, melee.cpp and switching.cpp.

#include <vector>

#include "common/content_errors.h"
#include "platform/layer_mask.h"
#include "platform/math.h"
#include "platform/scene.h"
#include "platform/schema/template_ref.h"

namespace rw {

class Animator;
class AudioSource;
class ContentFindings;
class CrosshairDistance;
class FirstPersonBody;
class Image;
class Player;
class PlayerWeapon;
class Text;
class WeaponSway;
class ZombieTarget;
struct RaycastHit;

template <class T>
class Schema;

class PlayerShoot : public Component {
 public:
  static void Describe(Schema<PlayerShoot>& s);
  static void CheckContent(const PlayerShoot& shoot, ContentFindings& findings);

  Ref<Player> player;
  /// Indexed by weapon id; entry 0 is the empty hands.
  std::vector<Ref<PlayerWeapon>> weapons;
  /// The loadout slot in hand, 1 to 3; set to 1 on creation.
  int currentWeaponSlot = 0;
  /// Weapon ids by slot: 0 empty hands, 1 primary, 2 secondary, 3 melee; 0 marks an empty slot.
  std::vector<int> equippedWeapons;
  /// Reloads do not draw on the reserve.
  bool infiniteAmmo = false;
  /// Reserve rounds, one pool for every weapon.
  int totalAmmo = 90;
  /// Medkits carried.
  int totalHealthItems = 0;
  LayerMask shootMask;
  LayerMask shootDetectorMask;
  LayerMask weaponPickupMask;
  /// Fires by itself at zombies while aim is in effect.
  bool semiAutomaticShoot = false;
  /// Fires by itself whenever the view points at a zombie.
  bool automaticShoot = false;
  Ref<Animator> playerAnimator;
  Ref<Animator> playerHeadAnimator;
  Ref<PlayerWeapon> currentWeapon;
  /// Origin and direction of every probe and shot ray.
  Ref<Transform> shootStart;
  /// Hidden while aiming.
  Ref<SceneObject> crosshair;
  /// Factor on the look sensitivity while aiming.
  float aimSensitivityMultiplier = 0.75f;
  /// Impact effect on anything but a zombie.
  TemplateRef hitEffect;
  Ref<SceneObject> medKitPickupButton;
  Ref<WeaponSway> weaponSway;
  /// The weapon holder the weapon kick moves; rests at x = 0, z = 0.
  Ref<Transform> weaponRecoilTransform;
  /// The view pivot the view kick turns; rests at the identity.
  Ref<Transform> headRecoilTransform;
  bool weaponRecoiling = false;
  bool headRecoiling = false;
  /// Fire is requested in this frame.
  bool shooting = false;
  /// Aim is in effect.
  bool aiming = false;
  /// Aim is requested.
  bool aim = false;
  bool reloading = false;
  Ref<SceneObject> medkitEnableObj;
  /// The firearm display, hidden while a melee weapon is in hand.
  Ref<SceneObject> weaponUI;
  Ref<SceneObject> ammoCount;  ///< kept for content; no behaviour reads it
  Ref<SceneObject> aimButton;
  Ref<SceneObject> reloadButton;
  Ref<SceneObject> crossHair;  ///< kept for content; the crosshair used is `crosshair`
  Ref<SceneObject> switchWeaponButton;
  /// Kept hidden under the automatic scheme.
  Ref<SceneObject> shootButton;
  /// The weapon pickup last found in reach.
  Ref<SceneObject> nextPickup;
  /// The medkit last found in reach.
  Ref<SceneObject> nextMedKit;
  /// Dropped when a weapon is replaced.
  TemplateRef weaponPickupPrefab;
  bool setShootButtonActive = false;
  bool setSwitchButtonActive = false;
  Ref<SceneObject> shootJoystick;
  Ref<Text> ammoText;
  Ref<Image> ammoCircleBar;
  Ref<FirstPersonBody> rbController;
  /// The player of a scripted level starts empty-handed.
  bool levelPlayer = false;
  /// Tutorial rules are in force.
  bool tutorialPlayer = false;
  /// Where a dropped weapon appears.
  Ref<Transform> dropOffset;
  /// Impulse given to a dropped weapon, newton-seconds.
  float dropForce = 100;
  Ref<Animator> healAnimator;
  /// A medkit is in use or its regeneration runs.
  bool healing = false;
  /// Tutorial: the first reload is still to come.
  bool firstReload = false;
  Ref<SceneObject> reloadEnableObj;
  Ref<SceneObject> healEnableObj;
  Ref<SceneObject> pickupMedkitDisable;
  Ref<SceneObject> switchWeaponEnable;
  Ref<Text> medkitText;
  Ref<Animator> hitMarker;
  Ref<AudioSource> audioSource;
  Ref<AudioSource> hitMarkeraudioSource;
  /// Shown while aiming.
  Ref<SceneObject> aimButtonOutline;
  TemplateRef bulletTrailPrefab;
  Ref<CrosshairDistance> crosshairDist;
  /// The crosshair's movement factor, recomputed every frame.
  float movementAccuracyMultiplier = 0;

  /// Shows the ammunition, takes slot 1 and starts the level or tutorial loadout.
  void OnCreate() override;
  void FrameTick() override;

  // Firing
  /// The fire gate: a shot, a burst or a melee swing when the weapon allows one.
  void AttemptShoot();
  void Shoot();
  void AutomaticShootInterval();
  Routine Burst();
  /// `meleeAttackNum` is the swing's attack number, or -1 for a shot.
  void ShootAnimation(int meleeAttackNum);
  /// A copy of the template at the pose, removed after `timeBeforeDestroy` seconds.
  void SpawnEffect(float timeBeforeDestroy, const TemplateRef& objToSpawn, Vector3 position,
                   Quaternion rotation);
  void Aim();
  void unAim();

  // Hit resolution
  void FireRaycast();
  void OnHit(const RaycastHit& hit);
  Routine ShotGunHitMarkerDelay(bool head, Ref<ZombieTarget> zombie);
  /// `limb` is the struck collider's object; `point` the world hit point.
  Routine AddForceToLimb(Ref<SceneObject> limb, Vector3 point);

  // Recoil
  void Recoil();
  void CalculateRecoil();
  void CalculateRecoilAim();
  Routine WeaponRecoilMove();
  Routine HeadRecoil();

  // Reloading
  void AttemptReload();
  Routine ReloadTime();
  Routine ShotgunReloadTime();
  void UpdateAmmo();

  // Melee
  void MeleeAttack();
  Routine CanDamageTime();
  /// `zombie` is the struck hit box; `direction` the push in this object's own frame.
  void DoMeleeDamage(bool head, Transform& zombie, Vector3 direction);

  // Switching, pickups and healing
  void SwitchWeapon(int weaponId);
  void PickupWeapon();
  void PickupMedkit();
  void Heal();
  Routine StartHeal();
  Routine resetWeaponDelay();
  Routine resetWeaponDelayTutorial();

  /// The weapon id in a loadout slot; 0 with a content error when the list is too short.
  int EquippedWeapon(int slot);
  void SetEquippedWeapon(int slot, int weaponId);

 private:
  PlayerWeapon* weapon() const;
  void CrosshairSpread();
  void ReturnWeaponHolder();
  void ReturnView();
  void ProbePickups();
  /// Counts a struck zombie's kill once and shows the hit confirmation.
  void ConfirmHit(ZombieTarget& zombie, bool head, bool delayedMarker);
  void SetReloadAnimation(bool reloading);
  bool automaticScheme() const { return automaticShoot; }

  RoutineHandle lastReload;
  RoutineHandle lastBurst;
  RoutineHandle lastRecoil;
  RoutineHandle lastHeadRecoil;
  ContentErrors contentErrors_;
};

}  // namespace rw
