#pragma once

// The game's side of the preference store: the first-run values, the unlocked-weapon list
// and counters. Values are never cached; each caller reads a key when it needs it.

#include <string_view>
#include <vector>

#include "platform/preferences.h"

namespace rw {

/// First-run values of the settings and loadout; also what a level falls back to when a
/// stored one cannot be used.
namespace first_run {
inline constexpr int kTargetFps = 60;
inline constexpr int kGraphicsQuality = 2;
inline constexpr float kLookSensitivity = 0.25f;
inline constexpr int kPrimaryWeapon = 5;
inline constexpr int kSecondaryWeapon = 2;
inline constexpr int kMeleeWeapon = 3;
inline constexpr float kAimSensitivity = 0.75f;
}  // namespace first_run

/// Run by the menu on its first frame. When "FirstTimeSetup" is absent, writes every
/// first-run value, appends the equipped primary, secondary and melee weapons (5, 2, 3) to
/// `unlockedWeapons` and stores that list; the set-up is stored as a whole or not at all, so
/// a crash cannot leave the mark without the values. Then, on every call, writes
/// "ReviewedGame" 0 when it is absent.
void RunFirstTimeSetup(PreferenceStore& store, std::vector<int>& unlockedWeapons);

/// Rewrites the stored unlocked-weapon list whole: the count, then every entry in order.
/// Entry keys beyond the new count are left in place; readers ignore them.
void WriteUnlockedWeapons(PreferenceStore& store, const std::vector<int>& unlockedWeapons);

/// The stored unlocked-weapon list: entries 0 to count - 1; empty when the count is absent
/// or not positive. An entry missing inside the count reads as 0, like any absent key.
std::vector<int> ReadUnlockedWeapons(const PreferenceStore& store);

/// Reads the integer under `key`, adds `amount` (signed) and writes the sum back; returns
/// it. The sum stops at the limits of int instead of wrapping.
int AddToCounter(PreferenceStore& store, std::string_view key, int amount);

/// Deletes every key, the daily-reward calendar's included. The next menu creation runs the
/// first-run set-up again.
void ClearStoredProgress(PreferenceStore& store);

}  // namespace rw
