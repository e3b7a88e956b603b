/*
 * Runs the armory: it shows weapon displays, labels them as locked, owned or equipped, and handles
 * equipping and buying. Opening a class reads its stored weapon id and hands it to DisplayWeapon
 * and EquipWeapon. Choosing a locked weapon leads to the buy dialog, whose confirmation comes back
 * through buyWeapon. The shared state is unlockedWeapons, which says what is owned, and
 * weaponClass, the store key an equip writes to, so a class has to be opened before an equip can
 * be stored.
 */
#include <algorithm>
#include <array>
#include <string>

#include "common/presentation.h"
#include "menus/buy_confirm.h"
#include "menus/menu_manager.h"
#include "menus/spawn_display.h"
#include "platform/preferences.h"
#include "state/preference_keys.h"
#include "state/stored_progress.h"

namespace rw {
namespace {

// The label text doubles as state: EquipWeapon compares it with this constant to tell whether a
// weapon is locked.
constexpr std::string_view kUnlock = "UNLOCK";
constexpr std::string_view kEquip = "EQUIP";
constexpr std::string_view kEquipped = "EQUIPPED";

void Mark(SpawnDisplay* display, std::string_view text) {
  if (display) ShowText(display->equipText, std::string(text));
}

void Paint(SpawnDisplay* display, Vector4 colour) {
  if (display && display->equipButton) display->equipButton->color = colour;
}

}  // namespace

void MenuManager::EnableArmory() {
  RequestAd();
  if (Dropdown* selector = armoryDropdown.get()) selector->SetValue(0);
  Show(moneyScreenGlobal, false);
  Show(mainMenu, false);
  Show(background, false);
  Show(armory, true);
  RequestAd();
  HideDisplaysAndPaintButtons();
  SwitchArmoryClass(0);
}

// Leaves the dropdown, the open class and the displays as they were, so the player comes back to
// the same weapon.
void MenuManager::EnableArmoryNoReset() {
  Show(moneyScreenGlobal, false);
  Show(mainMenu, false);
  Show(background, false);
  Show(armory, true);
  RequestAd();
}

void MenuManager::SwitchArmoryClass(int armoryClass) {
  HideDisplaysAndPaintButtons();
  Show(primaryMenu, false);
  Show(secondaryMenu, false);
  Show(meleeMenu, false);
  const std::array<std::pair<std::string_view, Ref<SceneObject>>, 3> classes{{
      {keys::kPrimaryWeapon, primaryMenu},
      {keys::kSecondaryWeapon, secondaryMenu},
      {keys::kMeleeWeapon, meleeMenu},
  }};
  // An index outside 0 to 2 leaves the three lists hidden and weaponClass unchanged.
  if (armoryClass < 0 || armoryClass >= static_cast<int>(classes.size())) return;
  const auto& [key, list] = classes[static_cast<std::size_t>(armoryClass)];
  // Grown before the reference below is taken, since a resize can move the elements and leave it
  // dangling.
  if (firstOfWeaponClass.size() < classes.size()) firstOfWeaponClass.resize(classes.size());
  int& first = firstOfWeaponClass[static_cast<std::size_t>(armoryClass)];
  first = StoredInt(key);
  Show(list, true);
  // Set before EquipWeapon, which marks the equipped weapon from this key and stores under it. A
  // stored id of 0 has no display, so nothing is shown or written for it.
  weaponClass = std::string(key);
  DisplayWeapon(first);
  EquipWeapon(first);
}

void MenuManager::DisplayWeapon(int weapon) {
  HideDisplaysAndPaintButtons();
  SpawnDisplay* display = DisplayOf(weapon);
  if (!display) return;
  display->object().SetActive(true);
  ShowText(priceText, std::to_string(display->cost));
  Show(priceObject, !Unlocked(weapon));
  // DisplayOf gave a display, so the id is at least 1 and the subtraction cannot wrap. The button
  // list may still be shorter than the displays.
  const auto index = static_cast<std::size_t>(weapon - 1);
  if (Image* button = index < weaponButtons.size() ? weaponButtons[index].get() : nullptr) {
    button->color = viewColour;
  }
}

// Rebuilds the labels in layers, each overriding the last: UNLOCK for all, EQUIP for owned
// weapons, EQUIPPED for the class's stored one. The label of the requested weapon then decides
// between buying and equipping. With 1 and 2 owned and 2 stored, asking for 1 moves EQUIPPED from
// 2 to 1, while asking for 3 goes to the price check.
void MenuManager::EquipWeapon(int weaponId) {
  for (const Ref<SceneObject>& shown : weaponDisplays) {
    SpawnDisplay* display = shown ? shown->GetComponent<SpawnDisplay>() : nullptr;
    Mark(display, kUnlock);
    Paint(display, defaultColour);
  }
  for (int unlocked : unlockedWeapons) Mark(DisplayOf(unlocked), kEquip);
  if (!weaponClass.empty()) MarkEquipped(StoredInt(weaponClass));

  SpawnDisplay* display = DisplayOf(weaponId);
  if (!display) return;
  // A display without a label falls back to the owned list.
  const bool locked =
      display->equipText ? display->equipText->text == kUnlock : !Unlocked(weaponId);
  if (locked) {
    if (StoredInt(keys::kMoney) < display->cost) {
      EnableMoneyScreen(1);
      return;
    }
    SceneObject* dialog = buyMenu.get();
    BuyConfirm* confirm = dialog ? dialog->GetComponent<BuyConfirm>() : nullptr;
    if (confirm) {
      // Filled in before the dialog is enabled, because BuyConfirm writes the price in OnEnable.
      confirm->cost = display->cost;
      confirm->weapon = weaponId;
    }
    // Shown afresh so the dialog writes the new price even when it was already up.
    Show(buyMenu, false);
    Show(buyMenu, true);
    return;
  }
  if (weaponClass.empty()) return;
  if (PreferenceStore* store = PreferenceStore::Of(scene())) store->SetInt(weaponClass, weaponId);
  // Takes EQUIPPED and its colour off the previous weapon before the new one is marked.
  for (int unlocked : unlockedWeapons) {
    Mark(DisplayOf(unlocked), kEquip);
    Paint(DisplayOf(unlocked), defaultColour);
  }
  MarkEquipped(weaponId);
}

void MenuManager::buyWeapon(int weaponId) {
  SpawnDisplay* display = DisplayOf(weaponId);
  PreferenceStore* store = PreferenceStore::Of(scene());
  // A confirmation pressed twice before the dialog went (two fingers, one frame), or after
  // the money has gone elsewhere, must not charge again or run the balance below zero.
  if (!display || !store || Unlocked(weaponId)) {
    Show(buyMenu, false);
    return;
  }
  if (store->GetInt(keys::kMoney, 0) < display->cost) {
    Show(buyMenu, false);
    EnableMoneyScreen(1);
    return;
  }
  Show(priceObject, false);
  // Ownership is recorded before EquipWeapon runs, so that call finds the weapon owned and equips
  // it instead of opening the dialog again. With a balance of 500 and a cost of 350, 150 remains.
  unlockedWeapons.push_back(weaponId);
  WriteUnlockedWeapons(*store, unlockedWeapons);
  Mark(display, kEquip);
  Paint(display, defaultColour);
  if (!weaponClass.empty()) store->SetInt(weaponClass, weaponId);
  UpdateMoney(-display->cost);
  EquipWeapon(weaponId);
  Show(buyMenu, false);
}

// Grants a weapon without charging for it or equipping it, as a crate does. The id is added only
// if absent, so the owned list gains no duplicate here.
void MenuManager::unlockWeapon(int weaponId) {
  if (!Unlocked(weaponId)) unlockedWeapons.push_back(weaponId);
  if (PreferenceStore* store = PreferenceStore::Of(scene())) {
    WriteUnlockedWeapons(*store, unlockedWeapons);
  }
  SpawnDisplay* display = DisplayOf(weaponId);
  Mark(display, kEquip);
  Paint(display, defaultColour);
}

SpawnDisplay* MenuManager::DisplayOf(int weapon) {
  // Id 0 is no weapon (a class cleared from the store), and a menu may have no armory.
  if (weapon == 0 || weaponDisplays.empty()) return nullptr;
  if (weapon < 1 || weapon > static_cast<int>(weaponDisplays.size())) {
    contentErrors_.Report(*this, "MenuManager", "weaponDisplays",
                          "no display for weapon id " + std::to_string(weapon));
    return nullptr;
  }
  // Ids count from 1 and the vector from 0: id 3 is at index 2.
  SceneObject* shown = weaponDisplays[static_cast<std::size_t>(weapon - 1)].get();
  return shown ? shown->GetComponent<SpawnDisplay>() : nullptr;
}

void MenuManager::HideDisplaysAndPaintButtons() {
  for (const Ref<SceneObject>& display : weaponDisplays) Show(display, false);
  for (const Ref<Image>& button : weaponButtons) {
    if (button) button->color = defaultColour;
  }
}

void MenuManager::MarkEquipped(int weapon) {
  SpawnDisplay* display = DisplayOf(weapon);
  Mark(display, kEquipped);
  Paint(display, equippedColour);
}

bool MenuManager::Unlocked(int weapon) const {
  return std::find(unlockedWeapons.begin(), unlockedWeapons.end(), weapon) != unlockedWeapons.end();
}

}  // namespace rw
