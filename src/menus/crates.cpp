/*
 * Keeps the money and crate counters and runs the crate screen. OpenCrate spends a crate, draws a
 * rarity, picks an item from that rarity's pool, and then either unlocks its weapon or replaces it
 * with a gem payout. Two routines wait out the opening: one brings up the confirm button, the
 * other adds the gems. ResetCrates clears the result and makes the screen ready for the next
 * crate.
 */
#include <string>

#include "common/presentation.h"
#include "menus/menu_manager.h"
#include "menus/rotate_item.h"
#include "platform/preferences.h"
#include "state/preference_keys.h"
#include "state/stored_progress.h"

namespace rw {
namespace {

struct Rarity {
  const char* text;
  Vector4 colour;
  int gems;
};

// OpenCrate tells rarities apart by address, so RarityOf must return references to these objects,
// not copies.
constexpr Rarity kCommon{"COMMON", {1, 1, 1, 1}, 150};
constexpr Rarity kRare{"RARE", {0, 0, 1, 1}, 450};
constexpr Rarity kEpic{"EPIC", {1, 0, 1, 1}, 750};

/// 0.85 itself falls to common: the rare band is open at both ends.
const Rarity& RarityOf(float draw) {
  // A draw of 0.5 is common, 0.6 is rare and 0.9 is epic.
  if (draw <= 0.5f || draw == 0.85f) return kCommon;
  if (draw < 0.85f) return kRare;
  return kEpic;
}

void ShowNumber(const Ref<Text>& label, int value) {
  ShowText(label, std::to_string(value));
}

}  // namespace

// An amount of 0 just refreshes the label, as the menu does at start. Without a store the label
// shows 0.
void MenuManager::UpdateMoney(int amount) {
  PreferenceStore* store = PreferenceStore::Of(scene());
  const int money = store ? AddToCounter(*store, keys::kMoney, amount) : 0;
  if (!moneyText) {
    SceneObject* tagged = scene().FindWithTag("MoneyText");
    if (Text* label = tagged ? tagged->GetComponent<Text>() : nullptr) moneyText = Ref<Text>(label);
  }
  ShowNumber(moneyText, money);
}

void MenuManager::UpdateCrates(int amount) {
  PreferenceStore* store = PreferenceStore::Of(scene());
  if (!store) return;
  // A negative amount counts as one opened crate, whatever its size.
  if (amount < 0) AddToCounter(*store, keys::kCratesOpened, 1);
  const int crates = AddToCounter(*store, keys::kCrates, amount);
  ShowNumber(crateAmountText, crates);
  ShowNumber(crateAmountTextOpenCrate, crates);
}

void MenuManager::SetCratePrompt() {
  ShowText(openCrateText, StoredInt(keys::kCrates) <= 0 ? "you have no crates!" : "tap to open");
}

void MenuManager::EnableCrateOpen() {
  RequestAd();
  SetCratePrompt();
  Show(buyCrateMenu, true);
  Show(moneyScreenGlobal, false);
  Show(openCrateButton, true);
  Show(openCrateScene, true);
  Show(mainMenu, false);
  Show(crateOpen, true);
  Show(background, false);
}

void MenuManager::BuyCrate() {
  // A balance of exactly 350 buys a crate and leaves 0; 349 opens the money screen instead.
  if (StoredInt(keys::kMoney) < kCratePrice) {
    EnableMoneyScreen(2);
  } else {
    UpdateMoney(-kCratePrice);
    UpdateCrates(1);
  }
  // The count may just have gone from 0 to 1, which changes the prompt.
  SetCratePrompt();
}

void MenuManager::OpenCrate() {
  if (StoredInt(keys::kCrates) <= 0) return;
  // A second press while a crate is on show (two fingers, one frame) would take another
  // crate and stack a second result on the first.
  if (openCrateButton && !openCrateButton->activeSelf()) return;
  Show(buyCrateMenu, false);
  UpdateCrates(-1);
  StartRoutine(OpenCrateDelay());
  Show(backButtonOpenCrate, false);
  // The activeSelf test above depends on this button being hidden while a result is on show.
  Show(openCrateButton, false);

  const Rarity& rarity = RarityOf(scene().random().Range(0.0f, 1.0f));
  if (openCrateWeaponText) openCrateWeaponText->color = rarity.colour;
  const std::vector<TemplateRef>& pool = &rarity == &kCommon ? crateDisplaysCommon
                                         : &rarity == &kRare ? crateDisplaysRare
                                                             : crateDisplaysEpic;
  Transform* holder = crateDisplayHolder.get();
  // Without a holder the result is placed at the world origin, with no parent.
  const Vector3 at = holder ? holder->position() : Vector3(0, 0, 0);
  const Quaternion facing = holder ? holder->rotation() : Quaternion(1, 0, 0, 0);
  SceneObject* item = nullptr;
  if (pool.empty()) {
    contentErrors_.Report(*this, "MenuManager", std::string("crateDisplays") + rarity.text,
                          "the pool is empty; its crates pay gems");
  } else {
    // The pick is used as an index without a further check, which relies on the integer Range
    // leaving out its upper bound.
    const int pick = scene().random().Range(0, static_cast<int>(pool.size()));
    item = Instantiate(scene(), pool[static_cast<std::size_t>(pick)], at, facing, holder);
  }
  const RotateItem* shown = item ? item->GetComponentInChildren<RotateItem>(true) : nullptr;
  // No item, or an item without a RotateItem, gives id 0, which fails the range test below and so
  // leads to gems.
  const int weaponId = shown ? shown->weaponId : 0;
  const bool armoryWeapon = weaponId >= 1 && weaponId <= static_cast<int>(weaponDisplays.size());
  if (item && !armoryWeapon) {
    contentErrors_.Report(*this, "MenuManager", "crateDisplays",
                          "\"" + item->name + "\" names weapon id " + std::to_string(weaponId) +
                              ", which has no armory display; it pays gems");
  }
  // This text stands only if the weapon is won; the gem branch writes over it.
  ShowText(openCrateWeaponText,
           std::string(rarity.text) + " " + (shown ? shown->weaponName : std::string()));
  SetBool(crateAnimator, "OpenLootCrate", true);

  float chance = scene().random().Range(0.0f, 1.0f);
  // A chance of 0 passes the 0.75 test, but an item that is already owned or has no armory display
  // still pays gems.
  if (StoredInt(keys::kFirstCrate) == 1) chance = 0;
  if (armoryWeapon && chance < kWeaponChance && !Unlocked(weaponId)) {
    unlockWeapon(weaponId);
    return;
  }
  // The payout is that of the drawn rarity, 450 for a rare crate, and reaches the balance only
  // after the delay. The item gives way to the gem object in the same place.
  StartRoutine(ShowCrateDelay(rarity.gems));
  if (item) scene().Remove(*item);
  Instantiate(scene(), coinObject, at, facing, holder);
  ShowText(openCrateWeaponText,
           std::string(rarity.text) + " " + std::to_string(rarity.gems) + " GEMS");
  if (PreferenceStore* store = PreferenceStore::Of(scene())) store->SetInt(keys::kFirstCrate, 0);
}

void MenuManager::ResetCrates() {
  RequestAd();
  Show(backButtonOpenCrate, true);
  Show(openCrateButton, true);
  Show(openCrateConfirmButton, false);
  ClearCrateResult();
  EnableCrateOpen();
}

void MenuManager::ClearCrateResult() {
  SetBool(crateAnimator, "OpenLootCrate", false);
  if (Transform* holder = crateDisplayHolder.get()) {
    // Weapon items and gem objects are both created under the holder, so emptying it clears either
    // result.
    for (SceneObject* child : holder->children()) scene().Remove(*child);
  }
}

Routine MenuManager::OpenCrateDelay() {
  co_await WaitSeconds(kCrateResultDelay);
  Show(openCrateConfirmButton, true);
}

// The amount is taken by value, so it lives in the coroutine's own frame across the wait.
Routine MenuManager::ShowCrateDelay(int coinAmount) {
  co_await WaitSeconds(kCrateResultDelay);
  UpdateMoney(coinAmount);
}

}  // namespace rw
