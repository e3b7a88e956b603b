#pragma once

// What a death earns: money for the level's kills and a roll for a loot crate, with the
// tutorial's fixed rewards, and the best wave count kept in the store.

namespace rw {

/// kills / 2.5 + head shots / 4.5, in single precision, rounded to the nearest integer
/// (halves to even).
int MoneyEarned(int zombiesKilled, int headShots);

/// A crate is won when the roll (0 to 99) is below 3 per wave reached: 3 % per wave,
/// certain from wave 34 on.
bool CrateWon(int roll, int waves);

struct DeathRewards {
  int waves = 0;  ///< the wave count the statistics show (1 in the tutorial)
  int moneyEarned = 0;
  int cratesEarned = 0;  ///< the roll, 0 to 99; not a count of crates
  bool crateWon = false;
};

/// `roll` is a draw from 0 to 99; the tutorial always pays one crate and no money.
DeathRewards RewardDeath(int zombiesKilled, int headShots, int waves, int roll, bool tutorial);

/// The stored best after dying in wave `waves`: the completed waves (waves - 1) when the
/// stored value is below `waves`, otherwise the stored value.
int HighscoreAfterDeath(int storedHighscore, int waves);

}  // namespace rw
