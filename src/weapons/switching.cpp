/*
 * Changes the weapon in hand and handles pickups, medkits and the starting loadouts of scripted
 * and tutorial levels. Slots hold weapon ids; PickupWeapon, StartHeal and the two reset routines
 * look an id up in a slot and pass it to SwitchWeapon, which stops the old weapon's routines
 * before it brings in the new one. ProbePickups finds what lies in reach and leaves the offer on
 * the player and in `nextPickup` and `nextMedKit`, which the pickup methods then use up.
 */
#include <string>

#include "common/presentation.h"
#include "platform/physics.h"
#include "player/player.h"
#include "weapons/first_person_body.h"
#include "weapons/objective_step.h"
#include "weapons/player_shoot.h"
#include "weapons/player_weapon.h"
#include "weapons/weapon_pickup.h"

namespace rw {
namespace {

constexpr float kPickupReach = 1.0f;  // metres
constexpr float kHealSeconds = 3.0f;
constexpr float kRegenerationPeriod = 0.05f;  // seconds per health point
constexpr int kTutorialSecondary = 10;
constexpr int kTutorialHealth = 50;

}  // namespace

int PlayerShoot::EquippedWeapon(int slot) {
  if (slot < 0 || slot >= static_cast<int>(equippedWeapons.size())) {
    contentErrors_.Report(*this, "PlayerShoot", "equippedWeapons",
                          WithNumber("has no slot ", slot) + "; it needs 4");
    return 0;
  }
  return equippedWeapons[slot];
}

void PlayerShoot::SetEquippedWeapon(int slot, int weaponId) {
  if (slot < 0 || slot >= static_cast<int>(equippedWeapons.size())) {
    contentErrors_.Report(*this, "PlayerShoot", "equippedWeapons",
                          WithNumber("has no slot ", slot) + "; it needs 4");
    return;
  }
  equippedWeapons[slot] = weaponId;
}

// Takes a weapon id, not a slot. Everything down to hiding the models belongs to the outgoing
// weapon, so it must come before `currentWeapon` changes.
void PlayerShoot::SwitchWeapon(int weaponId) {
  aim = false;
  SetReloadAnimation(false);
  PlayerWeapon* outgoing = weapon();
  // A stopped routine does not reach its own clean-up, so here and below the flags are cleared by
  // hand.
  if (lastReload.valid()) {
    reloading = false;
    StopRoutine(lastReload);
  }
  if (lastBurst.valid()) {
    StopRoutine(lastBurst);
    // The burst counts as complete, so its pause runs when the weapon is next in hand.
    if (outgoing) outgoing->burstAmount = outgoing->burstAmountSet;
  }
  if (lastRecoil.valid()) {
    StopRoutine(lastRecoil);
    weaponRecoiling = false;
  }
  if (lastHeadRecoil.valid()) {
    StopRoutine(lastHeadRecoil);
    headRecoiling = false;
  }
  if (outgoing) outgoing->ShowModels(false);

  if (weaponId >= 0 && weaponId < static_cast<int>(weapons.size()) && weapons[weaponId]) {
    currentWeapon = weapons[weaponId];
  } else {
    // The old weapon stays current, so the lines below show its models again and equip it anew.
    contentErrors_.Report(*this, "PlayerShoot", "weapons",
                          WithNumber("has no definition for weapon id ", weaponId));
  }
  PlayerWeapon* incoming = weapon();
  if (!incoming) return;

  if (audioSource) {
    audioSource->clip = incoming->equipSoundEffect;
    audioSource->pitch = incoming->meleeWeapon ? 0.9f : 1.0f;
    audioSource->Play();
  }
  const bool firearm = !incoming->meleeWeapon;
  Show(aimButton, firearm);
  Show(reloadButton, firearm);
  Show(weaponUI, firearm);
  SetInteger(playerAnimator, "CurrentWeapon", incoming->weaponId);
  SetFloat(playerHeadAnimator, "CurrentWeapon", static_cast<float>(incoming->weaponId));
  SetBool(playerHeadAnimator, "MeleeWeapon", incoming->meleeWeapon);
  incoming->ShowModels(true);
  UpdateAmmo();
}

void PlayerShoot::ProbePickups() {
  if (!shootStart) return;
  Player* owner = player.get();
  const auto hidePickupButton = [owner] {
    if (owner) ShowObjectOf(owner->pickupWeaponButton, false);
  };
  // A scripted offer does not depend on the ray, so an empty probe leaves its button alone.
  const bool eventOffer = owner && owner->eventPickup;
  const auto hit = PhysicsWorld::Of(scene()).Raycast(shootStart->position(), shootStart->forward(),
                                                     kPickupReach, weaponPickupMask);
  if (!hit || !hit->collider) {
    if (!eventOffer) {
      hidePickupButton();
      Show(medKitPickupButton, false);
    }
    return;
  }
  SceneObject& found = hit->transform ? hit->transform->object() : hit->collider->object();
  WeaponPickup* pickup = hit->collider->CompareTag("WeaponPickup")
                             ? hit->collider->object().GetComponentInParent<WeaponPickup>()
                             : nullptr;
  if (pickup) {
    if (owner) {
      // A pickup in reach replaces a scripted offer, so PickupWeapon treats it as an ordinary
      // exchange.
      owner->eventPickup = false;
      owner->weaponTypeToPickup = pickup->weaponType;
      owner->weaponToPickup = pickup->weaponID;
      ShowObjectOf(owner->pickupWeaponButton, true);
    }
    nextPickup = &pickup->object();
  } else if (!eventOffer) {
    hidePickupButton();
  }
  if (hit->collider->CompareTag("MedKitPickup")) {
    nextMedKit = &found;
    Show(medKitPickupButton, true);
  } else {
    Show(medKitPickupButton, false);
  }
}

void PlayerShoot::PickupWeapon() {
  Player* owner = player.get();
  if (!owner) return;
  const int type = owner->weaponTypeToPickup;
  const bool scriptedOffer = owner->eventPickup;

  // Read before the slot is overwritten below, otherwise the new weapon would be the one dropped.
  const int dropped = EquippedWeapon(type);
  // Nothing is dropped for a scripted offer or from an empty slot.
  if (!scriptedOffer && dropped != 0) {
    const Vector3 at = dropOffset ? dropOffset->position() : transform().position();
    const Quaternion facing = shootStart ? shootStart->rotation() : transform().rotation();
    if (SceneObject* drop = Instantiate(scene(), weaponPickupPrefab, at, facing)) {
      if (auto* body = drop->GetComponent<Rigidbody>()) {
        body->AddForce(transform().forward() * dropForce, ForceMode::Impulse);
      }
      if (auto* shown = drop->GetComponentInChildren<WeaponPickup>()) {
        // The copy takes on the old weapon's slot and id, so picking it up again returns that
        // weapon to the same slot.
        shown->weaponType = type;
        shown->weaponID = dropped;
        shown->RefreshGraphics();
      }
    }
  }
  if (nextPickup) scene().Remove(*nextPickup);
  // Slot 0 is not a pickup target; it must keep the empty hands that StartHeal switches to.
  if (type >= 1 && type <= 3) {
    SetEquippedWeapon(type, owner->weaponToPickup);
    currentWeaponSlot = type;
  }
  ShowObjectOf(owner->pickupWeaponButton, false);
  SwitchWeapon(EquippedWeapon(type));
  if (setSwitchButtonActive) Show(switchWeaponButton, true);
  if (setShootButtonActive && !automaticScheme()) Show(shootButton, true);

  if (scriptedOffer) {
    if (SceneObject* event = owner->lastEvent.get()) {
      // Without a step component, or at the last step, the event is just switched off.
      if (auto* step = event->GetComponent<ObjectiveStep>()) {
        if (SceneObject* next = step->nextEventObject()) next->SetActive(true);
      }
      event->SetActive(false);
    }
  } else if (type != 3) {
    Show(switchWeaponButton, true);
  }

  if (tutorialPlayer) {
    // The tutorial hands the weapon over empty: the player learns to reload first.
    if (PlayerWeapon* held = weapon()) held->ammoInMag = 0;
    Show(switchWeaponButton, false);
    Show(aimButton, false);
    Show(shootButton, false);
    UpdateAmmo();
  }
}

void PlayerShoot::PickupMedkit() {
  totalHealthItems += 1;
  ShowText(medkitText, std::to_string(totalHealthItems));
  if (nextMedKit) scene().Remove(*nextMedKit);
  Show(medKitPickupButton, false);
  if (tutorialPlayer) {
    Show(medkitEnableObj, true);
    Show(pickupMedkitDisable, false);
  }
}

// Refused at full health, without a medkit, or while an earlier heal still has `healing` set.
void PlayerShoot::Heal() {
  const Player* owner = player.get();
  if (owner && owner->health < 100 && !healing && totalHealthItems > 0) StartRoutine(StartHeal());
}

Routine PlayerShoot::StartHeal() {
  healing = true;
  Show(switchWeaponButton, false);
  Show(shootButton, false);
  // `currentWeaponSlot` is left alone, so the same weapon can come back after the wait.
  SwitchWeapon(EquippedWeapon(0));
  if (rbController) rbController->SetHealing(true);
  SetBool(healAnimator, "StartHeal", true);
  co_await WaitSeconds(kHealSeconds);

  // Looked up after the wait because the player may be gone or dead by then; the medkit is spent
  // only if neither is so.
  Player* owner = player.get();
  if (owner && !owner->dead) {
    const bool handsOnLadder = owner->CarriesLadder();
    SwitchWeapon(EquippedWeapon(handsOnLadder ? 0 : currentWeaponSlot));
    SetBool(healAnimator, "StartHeal", false);
    // An earlier regeneration is cancelled first so that two do not run at once: one restores a
    // point every 0.05 s, 20 per second.
    owner->CancelRepeating("RegenerateHealth");
    owner->StartRepeating("RegenerateHealth", &Player::RegenerateHealth, 0, kRegenerationPeriod);
    ShowText(owner->healthText, std::to_string(owner->health));
    if (!handsOnLadder) {
      Show(switchWeaponButton, true);
      if (!automaticScheme()) Show(shootButton, true);
    }
    totalHealthItems -= 1;
    ShowText(medkitText, std::to_string(totalHealthItems));
  }
  // The heal is over either way: a player who died meanwhile must not walk on at heal speed
  // after a second life.
  if (rbController) rbController->SetHealing(false);
  if (tutorialPlayer) {
    Show(healEnableObj, true);
    Show(switchWeaponButton, true);
  }
}

Routine PlayerShoot::resetWeaponDelay() {
  Show(switchWeaponButton, false);
  Show(shootButton, false);
  // After every creation and first-frame step, so the stored loadout is overridden.
  co_await EndOfFrame();
  for (int slot = 1; slot <= 3; ++slot) SetEquippedWeapon(slot, 0);
  // Slot 3 was just emptied, so the switch below brings up the empty hands.
  currentWeaponSlot = 3;
  SwitchWeapon(EquippedWeapon(3));
}

// Starts with empty hands and the secondary waiting in slot 2. Health of 50 is below the 100 at
// which Heal refuses, so a medkit can be used, and `firstReload` lets ReloadTime reveal the
// buttons once.
Routine PlayerShoot::resetWeaponDelayTutorial() {
  firstReload = true;
  Show(switchWeaponButton, false);
  Show(shootButton, false);
  co_await EndOfFrame();
  SetEquippedWeapon(1, 0);
  SetEquippedWeapon(2, kTutorialSecondary);
  SetEquippedWeapon(3, 0);
  currentWeaponSlot = 3;
  SwitchWeapon(EquippedWeapon(3));
  if (Player* owner = player.get()) {
    owner->health = kTutorialHealth;
    owner->RefreshHealth();
  }
}

}  // namespace rw
