#pragma once

// The keys the game keeps in the preference store. Flags are integers, 1 on and 0 off; every
// read passes the default 0 (or 0.0), so an absent key reads as zero.

#include <string>
#include <string_view>

namespace rw::keys {

// Integers unless marked otherwise, in the order the first-run set-up writes them.
inline constexpr std::string_view kMoney = "Money";
inline constexpr std::string_view kTargetFps = "TargetFps";              ///< frames per second
inline constexpr std::string_view kGraphicsQuality = "GraphicsQuality";  ///< 0 to 3
inline constexpr std::string_view kLookSensitivity = "LookSensitivity";  ///< float
inline constexpr std::string_view kPrimaryWeapon = "PrimaryWeapon";      ///< weapon id
inline constexpr std::string_view kSecondaryWeapon = "SecondaryWeapon";  ///< weapon id
inline constexpr std::string_view kMeleeWeapon = "MeleeWeapon";          ///< weapon id
/// Float: the factor applied to the look sensitivity while aiming.
inline constexpr std::string_view kAimSensitivity = "AimSensitivity";
/// Control scheme: 0 manual, 1 automatic, 2 semi-automatic.
inline constexpr std::string_view kAutomaticShoot = "AutomaticShoot";
/// Only its presence counts: the first-run set-up has run.
inline constexpr std::string_view kFirstTimeSetup = "FirstTimeSetup";
inline constexpr std::string_view kCrates = "Crates";
inline constexpr std::string_view kMenuOpenAmount = "MenuOpenAmount";
inline constexpr std::string_view kEnableAds = "EnableAds";
inline constexpr std::string_view kHighscore = "Highscore";  ///< best survival result in waves
inline constexpr std::string_view kFirstCrate = "FirstCrate";
inline constexpr std::string_view kCratesOpened = "CratesOpened";
inline constexpr std::string_view kTutorialComplete = "TutorialComplete";

inline constexpr std::string_view kReviewedGame = "ReviewedGame";

/// The unlocked-weapon list: a count and one key per entry, in the order of unlocking.
inline constexpr std::string_view kUnlockedWeaponsCount = "UnlockedWeapons_Count";
inline constexpr std::string_view kUnlockedWeaponPrefix = "UnlockedWeapons_";
/// "UnlockedWeapons_0", "UnlockedWeapons_1", ...; `index` >= 0.
inline std::string UnlockedWeaponKey(int index) {
  return std::string(kUnlockedWeaponPrefix) + std::to_string(index);
}

// The daily-reward calendar's keys.
inline constexpr std::string_view kLastReward = "LastReward";  ///< day number of the last claim
/// Text: date and time of the last claim on the calendar's clock, round-trip format.
inline constexpr std::string_view kLastRewardTime = "LastRewardTime";
inline constexpr std::string_view kDebugTime = "DebugTime";  ///< seconds

/// Flag, off by default: the player turned the daily reminder off in the settings.
inline constexpr std::string_view kDailyRemindersOff = "DailyRemindersOff";

}  // namespace rw::keys
