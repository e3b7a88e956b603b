#pragma once

// The player character: health and its regeneration, the points of the room-adaptive
// survival mode, the level's statistics, death with its rewards and game-over screen, and
// the one second life per level.

#include <memory>
#include <optional>
#include <vector>

#include "common/content_errors.h"
#include "platform/scene.h"
#include "platform/schema/template_ref.h"

namespace rw {

class Animator;
class AudioClip;
class AudioSource;
class Button;
class Canvas;
class ContentFindings;
class Image;
class ObjectiveEvent;
class PlayerShoot;
class Rigidbody;
class Text;

template <class T>
class Schema;

class Player : public Component {
 public:
  static void Describe(Schema<Player>& s);
  static void CheckContent(const Player& player, ContentFindings& findings);

  static constexpr int kFullHealth = 100;

  /// Full health is 100. Damage is not clamped, so a fatal hit can leave it negative.
  int health = kFullHealth;
  /// From Die until Respawn.
  bool dead = false;
  /// Every hit that does not kill starts regeneration.
  bool regenerateHealth = false;
  /// Seconds from a hit to the first regeneration step.
  float regenerateHealthDelay = 3.0f;
  Ref<Text> healthText;
  /// Switched off at death and on again at respawn.
  std::vector<Ref<Component>> disableOnDeath;
  Ref<Rigidbody> playerRb;
  Ref<PlayerShoot> playerShoot;
  /// Body and arms: bool "Dead".
  Ref<Animator> playerAnimator;
  /// Head and camera: trigger "TakeDamage".
  Ref<Animator> playerHeadAnimator;
  /// HUD: triggers "TakeDamage" and "GameOver", bool "Revive".
  Ref<Animator> canvasAnimator;
  Ref<Canvas> playerCanvas;
  Ref<SceneObject> shootJoystick;
  Ref<Button> openGarageButton;
  Ref<Button> pickupWeaponButton;
  Ref<Button> pickupLadderButton;
  Ref<Button> callForHelpButton;
  Ref<SceneObject> ladder;
  /// The objective event the player entered last.
  Ref<SceneObject> lastEvent;
  /// Filled to health / 100.
  Ref<Image> healthBar;
  /// Points of the room-adaptive survival mode.
  int points = 0;
  Ref<Text> pointText;
  /// The pop-up shown for each point gained.
  TemplateRef addPointsPrefab;
  /// The pop-up shown when points are spent; carries a text label.
  TemplateRef subtractPointPrefab;
  Ref<Transform> addPointsHolder;
  /// A second life has been requested in this level.
  bool respawned = false;
  int weaponToPickup = 0;
  int weaponTypeToPickup = 0;
  Ref<Text> objectiveText;
  /// The weapon offer comes from a scripted event.
  bool eventPickup = false;
  int zombiesKilled = 0;
  int headShots = 0;
  /// The wave reached, read from the wave manager at death.
  int waves = 0;
  Ref<Text> statisticsText1;
  Ref<Text> statisticsText2;
  Ref<Text> statisticsText3;
  Ref<Text> moneyEarnedText;
  Ref<Text> cratesEarnedText;
  bool tutorialNow = false;
  Ref<SceneObject> baricadeButton;
  Ref<SceneObject> lastBaricade;
  /// This level keeps points.
  bool adaptiveSurvivalPlayer = false;
  Ref<Text> pointsText;
  Ref<SceneObject> pointsIndicator;
  /// Hurt sounds; a hit picks one of the first four.
  std::vector<std::shared_ptr<const AudioClip>> maleHurt;
  Ref<AudioSource> hurtSource;
  Ref<AudioSource> deathMusic;
  Ref<AudioSource> openGateSound;
  /// Money granted at the last death.
  int moneyEarned = 0;
  /// The crate roll of the last death, 0 to 99 (1 in the tutorial); not a count of crates.
  int cratesEarned = 0;

  void OnCreate() override;
  /// A "SurvivalBaricade" volume entered: the buy button with the price.
  void OnTriggerEnter(Collider& other) override;
  void OnTriggerExit(Collider& other) override;
  /// The buy button: takes the points and opens the barricade offered last.
  void OpenBarricade();

  void TakeDamage(int damage);
  /// One step of the repeating call "RegenerateHealth": 1 health, stopping at 100.
  void RegenerateHealth();
  /// One point for a confirmed kill, in the room-adaptive mode only.
  void UpdatePoints();
  /// The spending pop-up; the caller has already subtracted the points.
  void UpdatePointsNegative(int negative);
  void Die();
  /// Asks the advertising for the second life, once per level.
  void RequestRespawn();
  void Respawn();
  /// The second life was asked for but not granted (its video was skipped, failed or not
  /// ready): the game-over screen drops the offer and keeps restart and menu.
  void WithdrawSecondLife();
  void ResetLevel();
  void ReturnToMenu();

  // Level actions, offered by the objective step the player stands in (player_level_actions.cpp)
  /// Opens the door tagged "GarageDoor" and completes the step.
  void OpenGarage();
  /// Carries the ladder (true) or puts it down (false), and completes the step.
  void PickUpLadder(bool pickup);
  /// The carried ladder takes both hands until it is put down.
  bool CarriesLadder() const;
  /// Wakes what the step calls for, activates the next step and removes this one.
  void CallForHelp();

  /// Shows `health` in the label and the bar.
  void RefreshHealth();

  /// The player's position as zombies see, chase and reach for it: the centre of the
  /// body's capsule, wherever the rig puts its origin (the shipped one stands it on the feet).
  Vector3 BodyCentre() const;

 private:
  void PlayHurtSound();
  /// The step in `lastEvent` while it is still current; a completed step acts no more.
  ObjectiveEvent* CurrentEvent() const;
  /// Activates the step's next step, or reports that it names none.
  void ActivateNextEvent(const ObjectiveEvent& event);
  void SetDisabledOnDeath(bool enabled);

  ContentErrors contentErrors_;
  std::optional<float> authoredAngularDrag_;  // the body's own, while the corpse's is on
};

}  // namespace rw
