#pragma once

// The player character built in code for tests: the weapon handler and the vitals with
// their animators, sounds and HUD, a weapon table to fill in, and zombies made of hit boxes.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/animation.h"
#include "platform/audio.h"
#include "platform/physics.h"
#include "platform/rendering.h"
#include "platform/ui.h"
#include "player/player.h"
#include "support/world.h"
#include "weapons/collider_damage.h"
#include "weapons/crosshair_distance.h"
#include "weapons/first_person_body.h"
#include "weapons/player_shoot.h"
#include "weapons/player_weapon.h"
#include "weapons/weapon_sway.h"
#include "weapons/zombie_target.h"

namespace rw::testing {

/// A controller with these parameters and one idle state, so tests can read what is set.
std::shared_ptr<const AnimatorController> ParameterController(
    std::vector<AnimatorParameter> parameters);

/// A zombie that takes damage, dies at 0 health and records what reached it.
class TestZombie : public ZombieTarget {
 public:
  int health = 100;
  bool dead = false;
  bool done = false;
  int stunRequests = 0;
  int hitsTaken = 0;
  int dieCalls = 0;

  void TakeDamage(int damageTaken, bool stun) override;
  void Die() override;
  bool isDead() const override { return dead; }
  bool killCounted() const override { return done; }
  void MarkKillCounted() override { done = true; }
};

/// The body controller as far as the weapon handler sees it.
class TestBody : public FirstPersonBody {
 public:
  Vector2 axis{0, 0};
  bool run = false;
  bool isRunning = false;
  bool aiming = false;
  bool healing = false;
  float lookSensitivity = 0;

  Vector2 runAxis() const override { return axis; }
  bool runRequested() const override { return run; }
  bool running() const override { return isRunning; }
  void SetAiming(bool on) override { aiming = on; }
  void SetHealing(bool on) override { healing = on; }
  void SetLookSensitivity(float sensitivity) override { lookSensitivity = sensitivity; }
};

struct ZombieRig {
  TestZombie* zombie;
  SceneObject* root;
  SceneObject* body;  ///< box hit box, 1.6 m tall, centred 1 m up
  SceneObject* head;  ///< sphere hit box 1.7 m up, with a free rigid body
};

/// A zombie standing at `position`, tagged "Zombie", its hit boxes on layer 9.
ZombieRig CreateZombie(World& world, Vector3 position, int health = 100);

/// A solid wall (layer 0) centred at `position`.
SceneObject& CreateWall(World& world, Vector3 position, Vector3 size);

class PlayerRig {
 public:
  /// Builds the rig dormant: author fields and weapons, then call Awaken.
  explicit PlayerRig(World& world);

  /// Adds a definition at the next weapon id (the empty hands are id 0).
  PlayerWeapon& AddWeapon(std::string name, const std::function<void(PlayerWeapon&)>& author);
  /// Runs every creation step, as a loaded scene does.
  void Awaken();

  World& world;
  SceneObject* root;
  Player* player;
  PlayerShoot* shoot;
  TestBody* body;
  Rigidbody* rigidbody;
  Transform* shootStart;
  Transform* weaponHolder;
  Transform* viewPivot;
  ParticleSystem* muzzle;
  Animator* arms;
  Animator* head;
  Animator* canvas;
  Animator* heal;
  Animator* hitMarker;
  AudioSource* weaponAudio;
  AudioSource* hitAudio;
  AudioSource* hurtAudio;
  AudioSource* deathMusic;
  Text* ammoText;
  Image* ammoBar;
  Text* healthText;
  Image* healthBar;
  Text* medkitText;
  Text* statistics[3];
  Text* moneyText;
  Text* cratesText;
  Button* pickupButton;
  CrosshairDistance* crosshair;
  WeaponSway* sway;
  SceneObject* aimButton;
  SceneObject* reloadButton;
  SceneObject* weaponUI;
  SceneObject* switchButton;
  SceneObject* shootButton;
  SceneObject* shootJoystick;
  SceneObject* medkitButton;
  std::vector<PlayerWeapon*> weapons;
};

}  // namespace rw::testing
