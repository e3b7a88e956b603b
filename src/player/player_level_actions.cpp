// The level actions the HUD offers while the player stands in an objective step's volume:
// the garage door, the ladder and the call for help. Each completes the step it acts on.

#include "common/presentation.h"
#include "platform/physics.h"
#include "player/objective_event.h"
#include "player/player.h"
#include "weapons/player_shoot.h"

namespace rw {
namespace {

constexpr std::string_view kGarageDoorTag = "GarageDoor";

}  // namespace

// Returns null for an unset, inactive or soon-to-be-removed step, and for an object without an
// ObjectiveEvent. As every action ends by deactivating or removing its step, a repeated press
// finds null here and does nothing.
ObjectiveEvent* Player::CurrentEvent() const {
  SceneObject* step = lastEvent.get();
  if (!step || !step->activeInHierarchy() || step->removalPending()) return nullptr;
  return step->GetComponent<ObjectiveEvent>();
}

// A missing next step is only reported; the caller still goes on to finish the current one.
void Player::ActivateNextEvent(const ObjectiveEvent& event) {
  if (SceneObject* next = event.nextEventObject()) {
    next->SetActive(true);
  } else {
    contentErrors_.Report(event, "PlayerEvent", "nextEvent", "names no next step");
  }
}

void Player::OpenGarage() {
  ObjectiveEvent* event = CurrentEvent();
  if (!event) return;
  // A missing door is reported too, but the step completes all the same, so the objective chain
  // moves on.
  SceneObject* door = scene().FindWithTag(kGarageDoorTag);
  if (door) {
    if (auto* box = door->GetComponent<BoxCollider>()) box->enabled = false;
    if (auto* animator = door->GetComponent<Animator>()) animator->SetBool("Open", true);
  } else {
    contentErrors_.Report(*event, "PlayerEvent", "openGarageDoor",
                          "the scene has no object tagged \"GarageDoor\" to open");
  }
  ActivateNextEvent(*event);
  ShowObjectOf(openGarageButton, false);
  event->object().SetActive(false);
}

// Completes a step in both directions, so picking the ladder up and putting it down belong to two
// separate steps.
void Player::PickUpLadder(bool pickup) {
  ObjectiveEvent* event = CurrentEvent();
  if (!event) return;
  Show(ladder, pickup);
  PlayerShoot* shoot = playerShoot.get();
  if (shoot) {
    Show(shoot->switchWeaponButton, !pickup);
    Show(shoot->shootButton, !pickup);
    // Runs in both directions; when the ladder is put down, the weapon of currentWeaponSlot is
    // switched to further below.
    shoot->SwitchWeapon(shoot->EquippedWeapon(0));
  }
  ActivateNextEvent(*event);
  ShowObjectOf(pickupLadderButton, false);
  if (!pickup) {
    if (shoot) shoot->SwitchWeapon(shoot->EquippedWeapon(shoot->currentWeaponSlot));
    if (SceneObject* dropped = event->dropLadderObject()) {
      // Detached before the step is deactivated at the end; a ladder still parented under the step
      // would disappear with it.
      dropped->transform.SetParent(nullptr, true);
    } else {
      contentErrors_.Report(*event, "PlayerEvent", "dropLadderGameObject",
                            "names no ladder to leave in the world");
    }
  }
  event->object().SetActive(false);
}

bool Player::CarriesLadder() const {
  const SceneObject* carried = ladder.get();
  return carried && carried->activeSelf();
}

void Player::CallForHelp() {
  ObjectiveEvent* event = CurrentEvent();
  if (!event) return;
  if (SceneObject* help = event->objectToActivateObject()) {
    help->SetActive(true);
  } else {
    contentErrors_.Report(*event, "PlayerEvent", "objectToActivate", "names nothing to call");
  }
  ActivateNextEvent(*event);
  // Removes the step where the other actions deactivate it. The removalPending test in
  // CurrentEvent covers the time until it is gone, and `event` must not be used after this call.
  scene().Remove(event->object());
  ShowObjectOf(callForHelpButton, false);
}

}  // namespace rw
