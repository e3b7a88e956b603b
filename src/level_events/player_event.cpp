/*
 * Runs one step of an objective chain from the player's contact with its trigger volume. OnCreate
 * finds the player, OnEnable shows the objective, and entering or leaving calls activateEvent with
 * true or false. That call records the step on the player and branches on kind(): some kinds show
 * or hide a button on the player, others act at once.
 */
#include "level_events/player_event.h"

#include "common/presentation.h"
#include "platform/physics.h"
#include "player/player.h"
#include "weapons/player_shoot.h"

namespace rw {

// Several flags may be set, and the first one tested wins: with activateObject and onCollide both
// true, the step starts a hold-out and does not pass on.
PlayerEvent::Kind PlayerEvent::kind() const {
  if (openGarageDoor) return Kind::kGarageDoor;
  if (weaponPickup) return Kind::kWeaponPickup;
  if (callForHelp) return Kind::kCallForHelp;
  if (pickupLadder) return Kind::kPickupLadder;
  if (dropLadder) return Kind::kDropLadder;
  if (activateObject) return Kind::kHoldOut;
  if (onCollide) return Kind::kPassThrough;
  return Kind::kNone;
}

void PlayerEvent::OnCreate() {
  SceneObject* found = scene().FindWithTag("Player");
  if (!found) return;
  player = found->GetComponent<Player>();
  playerShoot = found->GetComponent<PlayerShoot>();
  if (player) ShowObjectOf(player->objectiveText, true);
}

void PlayerEvent::OnEnable() {
  // Relies on the player OnCreate looked up; without one the objective is not written.
  if (Player* owner = player.get()) ShowText(owner->objectiveText, objectiveDesc);
}

void PlayerEvent::OnTriggerEnter(Collider& other) {
  if (other.CompareTag("Player")) activateEvent(true);
}

void PlayerEvent::OnTriggerExit(Collider& other) {
  if (other.CompareTag("Player")) activateEvent(false);
}

void PlayerEvent::activateEvent(bool activate) {
  // A step set up before the player existed has no one to act on.
  Player* owner = player.get();
  if (!owner) return;
  // Recorded on leaving as well as on entering, and even for a step of kind kNone.
  owner->lastEvent = &object();
  switch (kind()) {
    case Kind::kGarageDoor:
      ShowObjectOf(owner->openGarageButton, activate);
      break;
    case Kind::kWeaponPickup:
      // The offer's details are written whichever way the player crosses; only the button follows
      // `activate`.
      owner->weaponToPickup = weapon;
      owner->weaponTypeToPickup = weaponType;
      ShowObjectOf(owner->pickupWeaponButton, activate);
      owner->eventPickup = true;
      if (PlayerShoot* shoot = playerShoot.get()) {
        shoot->setShootButtonActive = activateShootButton;
        shoot->setSwitchButtonActive = activateSwitchButton;
      }
      break;
    case Kind::kCallForHelp:
      ShowObjectOf(owner->callForHelpButton, activate);
      break;
    case Kind::kPickupLadder:
      ShowObjectOf(owner->pickupLadderButton, activate);
      break;
    case Kind::kDropLadder:
      owner->PickUpLadder(false);
      Show(dropLadderGameObject, true);
      break;
    case Kind::kHoldOut:
      // Independent of the delayed text: a hold-out can keep the current objective now and still
      // replace it later.
      if (!keepObjectiveText) ShowText(owner->objectiveText, std::string(kHoldOutText));
      if (delayedObjectiveIdentifier) StartRoutine(ObjectiveDelay());
      Show(objectToActivate, true);
      break;
    case Kind::kPassThrough:
      if (SceneObject* next = nextEvent.get()) {
        next->SetActive(true);
      } else {
        contentErrors_.Report(*this, "PlayerEvent", "nextEvent", "names no next step");
      }
      // Runs after a missing next step is reported too, so the step goes inactive either way.
      object().SetActive(false);
      break;
    case Kind::kNone:
      break;
  }
}

Routine PlayerEvent::ObjectiveDelay() {
  co_await WaitSeconds(delayObjectiveTime);
  // Fetched after the wait, since the player may be gone by then.
  if (Player* owner = player.get()) ShowText(owner->objectiveText, delayedText);
}

}  // namespace rw
