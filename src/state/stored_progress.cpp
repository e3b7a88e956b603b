/*
 * Reads and writes game progress through a PreferenceStore passed in by the caller, holding no
 * state of its own. Values that depend on each other are written inside WriteTogether, so they are
 * stored as a group. RunFirstTimeSetup fills the store and hands the weapon list to
 * WriteUnlockedWeapons, whose count and indexed keys ReadUnlockedWeapons follows.
 */
#include "state/stored_progress.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "state/preference_keys.h"

namespace rw {

void RunFirstTimeSetup(PreferenceStore& store, std::vector<int>& unlockedWeapons) {
  // Tests the mark's presence, not its value, so storing 0 under it would not bring the set-up
  // back.
  if (!store.HasKey(keys::kFirstTimeSetup)) {
    store.WriteTogether([&] {
      store.SetInt(keys::kMoney, 75);
      store.SetInt(keys::kTargetFps, first_run::kTargetFps);
      store.SetInt(keys::kGraphicsQuality, first_run::kGraphicsQuality);
      store.SetFloat(keys::kLookSensitivity, first_run::kLookSensitivity);
      store.SetInt(keys::kPrimaryWeapon, first_run::kPrimaryWeapon);
      store.SetInt(keys::kSecondaryWeapon, first_run::kSecondaryWeapon);
      store.SetInt(keys::kMeleeWeapon, first_run::kMeleeWeapon);
      store.SetFloat(keys::kAimSensitivity, first_run::kAimSensitivity);
      store.SetInt(keys::kAutomaticShoot, 0);
      store.SetInt(keys::kFirstTimeSetup, 1);
      store.SetInt(keys::kCrates, 1);
      store.SetInt(keys::kMenuOpenAmount, 1);
      store.SetInt(keys::kEnableAds, 1);
      store.SetInt(keys::kHighscore, 0);
      store.SetInt(keys::kFirstCrate, 1);
      store.SetInt(keys::kCratesOpened, 0);
      store.SetInt(keys::kTutorialComplete, 0);

      // Read back from the values set just above, so the list always matches the equipped weapons.
      // This relies on the store returning values set earlier in the same group.
      unlockedWeapons.push_back(store.GetInt(keys::kPrimaryWeapon));
      unlockedWeapons.push_back(store.GetInt(keys::kSecondaryWeapon));
      unlockedWeapons.push_back(store.GetInt(keys::kMeleeWeapon));
      // Opens its own WriteTogether inside this one, so the calls nest here.
      WriteUnlockedWeapons(store, unlockedWeapons);
    });
  }
  // Stands outside the block above so that a store already set up, but without this key, gets it
  // as well.
  if (!store.HasKey(keys::kReviewedGame)) store.SetInt(keys::kReviewedGame, 0);
}

void WriteUnlockedWeapons(PreferenceStore& store, const std::vector<int>& unlockedWeapons) {
  // Together, so a crash cannot leave a count that promises entries never written.
  store.WriteTogether([&] {
    store.SetInt(keys::kUnlockedWeaponsCount, static_cast<int>(unlockedWeapons.size()));
    for (std::size_t i = 0; i < unlockedWeapons.size(); ++i) {
      store.SetInt(keys::UnlockedWeaponKey(static_cast<int>(i)), unlockedWeapons[i]);
    }
  });
}

std::vector<int> ReadUnlockedWeapons(const PreferenceStore& store) {
  std::vector<int> unlockedWeapons;
  const int count = store.GetInt(keys::kUnlockedWeaponsCount);
  for (int i = 0; i < count; ++i) {
    unlockedWeapons.push_back(store.GetInt(keys::UnlockedWeaponKey(i)));
  }
  return unlockedWeapons;
}

int AddToCounter(PreferenceStore& store, std::string_view key, int amount) {
  // Summed in 64 bits because int overflow is undefined: 2147483647 plus 1 gives 2147483648 here,
  // which is then clamped back to 2147483647.
  const std::int64_t sum = std::int64_t{store.GetInt(key)} + amount;
  const int clamped = static_cast<int>(std::clamp<std::int64_t>(
      sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
  store.SetInt(key, clamped);
  return clamped;
}

// The first-run mark goes with the rest, which is what lets RunFirstTimeSetup write its values
// again.
void ClearStoredProgress(PreferenceStore& store) {
  store.DeleteAll();
}

}  // namespace rw
