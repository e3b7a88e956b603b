#pragma once

// One weapon's definition and its live state. Every definition stays on the player for the
// whole level, so a weapon switched away keeps its magazine, spread and cooldowns.

#include <memory>
#include <string>
#include <vector>

#include "platform/math.h"
#include "platform/scene.h"
#include "platform/schema/template_ref.h"

namespace rw {

class AudioClip;
class ColliderDamage;
class ParticleSystem;

template <class T>
class Schema;

class PlayerWeapon : public Component {
 public:
  static void Describe(Schema<PlayerWeapon>& s);

  std::string weaponName = "Weapon";
  /// Sent to the animators on equip; not the definition's index in the weapon table.
  int weaponId = 0;
  /// Shown while the weapon is in hand.
  std::vector<Ref<SceneObject>> weaponModels;
  bool stunOnBodyShot = false;
  bool stunOnHeadShot = false;
  /// Attacks through `colliderDamage` instead of firing rays.
  bool meleeWeapon = false;
  Ref<ColliderDamage> colliderDamage;
  /// Seconds; kept for content, no behaviour reads it.
  float meleeDelay = 0.25f;
  bool sequentialAttacks = true;
  /// Next attack number of a series played in turn.
  int lastAttack = 0;
  /// One past the highest attack number.
  int meleeAttackVariation = 2;
  int meleeAttackVariationStart = 0;
  /// Seconds. Authored: the least time between shots or swings. Live: the cooldown, which
  /// allows a shot at 0 or below.
  float fireRate = 0.2f;
  /// The authored `fireRate`, copied on creation.
  float fireRateSet = 0;
  /// Metres.
  float range = 100;
  /// Rays per shot; 2 or more makes a shotgun, which also loads shell by shell.
  int bulletsPerShot = 1;
  /// Seconds before a shotgun loads its first shell.
  float shotgunReloadStartDelay = 0.667f;
  /// Seconds; part of each shell's cycle.
  float shotgunLoadDelay = 0.1f;
  bool burst = false;
  /// Authored: shots per burst. Live: shots fired in the current burst.
  int burstAmount = 0;
  int burstAmountSet = 0;
  /// Seconds. Authored: the pause after a burst. Live: its countdown.
  float burstRate = 0;
  float burstRateSet = 0;
  /// Played on every shot or swing; bullet trails start at its position.
  Ref<ParticleSystem> muzzleFlash;
  /// Metres; negative is backward along the weapon holder's z.
  float currentBackRecoil = 0;
  float backRecoilAmount = 1.0f;
  /// Per second.
  float backRecoilSpeed = 10;
  /// Per second.
  float backResetSpeed = 15;
  /// Metres; bound of the backward kick.
  float maxRecoilAmount = 0.2f;
  float currentSideRecoil = 0;
  /// Metres; bound of the random sideways kick.
  float sideRecoilAmount = 0;
  float sideRecoilSpeed = 20;   ///< kept for content, no behaviour reads it
  float sideResetSpeed = 20;    ///< kept for content, no behaviour reads it
  float currentHeadRecoil = 0;  ///< degrees; kept for content
  /// Degrees of upward view kick per shot.
  float headRecoilAmount = 1.0f;
  /// Degrees; bound of the random sideways view kick.
  float headRecoilSideAmount = 0.5f;
  /// Per second.
  float headRecoilSpeed = 10;
  /// Per second.
  float headRecoilRegainSpeed = 5;
  float maxHeadRecoil = 70;  ///< degrees; kept for content
  /// Bound of the random offsets added to a shot's direction; 0 to `maxSpreadFactor`.
  float currentSpreadFactor = 0;
  /// Spread growth per shot is five times this.
  float spreadFactorMultiplier = 0.02f;
  /// Spread recovery per second is a hundred times this.
  float regainSpreadFactorMultiplier = 0.04f;
  float maxSpreadFactor = 1.0f;
  /// Filled on creation. Every attack needs a round in it; melee swings never use it up.
  int ammoInMag = 0;
  int magazineSize = 30;
  /// Seconds; the base of a reload's duration.
  float reloadTime = 0.2f;
  int bodyDamage = 25;
  int headDamage = 100;
  /// Scale of the push on a struck limb.
  float hitForce = 10;
  /// Scale of the weapon kick while aiming.
  float recoilAimMultiplier = 0.5f;
  /// Factor on the sway amount while aiming; must not be 0.
  float aimWeaponSwayAmount = 0.5f;
  /// While aiming, the shot animation plays only when this is set.
  bool disableAnimationOnAim = false;
  /// Spawned where a zombie is struck.
  TemplateRef bloodEffect;
  std::shared_ptr<const AudioClip> shootSoundEffect;
  /// Second half of a magazine reload; every shell of a shotgun.
  std::shared_ptr<const AudioClip> reloadSoundEffect;
  /// First half of a magazine reload.
  std::shared_ptr<const AudioClip> reloadSoundEffect2;
  std::shared_ptr<const AudioClip> equipSoundEffect;
  /// Random pitch range of the shot or swing sound (x lowest, y highest).
  Vector2 pitchRange{1.5f, 2.0f};

  /// Copies the authored counters into their `...Set` fields and fills the magazine.
  void OnCreate() override;

  void ShowModels(bool shown) const;
};

}  // namespace rw
