#pragma once

// A step of a scripted level's chain: a trigger volume that, while it is the current step,
// shows its objective and, when the player walks in, offers an action, starts a hold-out or
// passes on to the next step.

#include <string>

#include "common/content_errors.h"
#include "platform/scene.h"
#include "player/objective_event.h"

namespace rw {

class ContentFindings;
class Player;
class PlayerShoot;

template <class T>
class Schema;

class PlayerEvent : public ObjectiveEvent {
 public:
  static void Describe(Schema<PlayerEvent>& s);
  static void CheckContent(const PlayerEvent& step, ContentFindings& findings);

  /// The objective a hold-out shows.
  static constexpr std::string_view kHoldOutText = "HOLD OFF THE HORDE";

  /// Found by tag when the step first becomes active.
  Ref<Player> player;
  Ref<PlayerShoot> playerShoot;
  /// Kind: a weapon is offered.
  bool weaponPickup = false;
  /// The weapon id offered.
  int weapon = 0;
  /// The slot it goes into: 1 primary, 2 secondary, 3 melee.
  int weaponType = 0;
  /// Kind: the garage door opens.
  bool openGarageDoor = false;
  /// Kind: the ladder is picked up.
  bool pickupLadder = false;
  /// Kind: the ladder is put down here.
  bool dropLadder = false;
  /// Kind: the player calls for help.
  bool callForHelp = false;
  /// Kind: a hold-out starts.
  bool activateObject = false;
  /// Woken by a hold-out and by the call for help.
  Ref<SceneObject> objectToActivate;
  /// After the pickup the weapon-switch button shows.
  bool activateSwitchButton = false;
  /// After the pickup the shoot button shows.
  bool activateShootButton = false;
  /// Shown in the objective label when the step becomes active.
  std::string objectiveDesc;
  /// Kind: walking in passes on to the next step.
  bool onCollide = false;
  /// A hold-out leaves the objective as it was.
  bool keepObjectiveText = false;
  /// A hold-out replaces the objective after `delayObjectiveTime`.
  bool delayedObjectiveIdentifier = false;
  /// Seconds.
  float delayObjectiveTime = 10;
  std::string delayedText;
  Ref<SceneObject> nextEvent;
  /// The ladder a drop step leaves in the world.
  Ref<SceneObject> dropLadderGameObject;

  /// Set-up, on the first activation: finds the player and shows the objective label.
  void OnCreate() override;
  /// Every activation: shows the objective.
  void OnEnable() override;
  void OnTriggerEnter(Collider& other) override;
  void OnTriggerExit(Collider& other) override;

  /// Runs the step for the player entering (true) or leaving (false) its volume.
  void activateEvent(bool activate);
  /// Replaces the objective with `delayedText` after `delayObjectiveTime`.
  Routine ObjectiveDelay();

  SceneObject* nextEventObject() const override { return nextEvent.get(); }
  SceneObject* objectToActivateObject() const override { return objectToActivate.get(); }
  SceneObject* dropLadderObject() const override { return dropLadderGameObject.get(); }

  /// The kind that decides what the step does: the first flag set in the order of
  /// precedence.
  enum class Kind {
    kNone,
    kGarageDoor,
    kWeaponPickup,
    kCallForHelp,
    kPickupLadder,
    kDropLadder,
    kHoldOut,
    kPassThrough
  };
  Kind kind() const;

 private:
  ContentErrors contentErrors_;
};

}  // namespace rw
