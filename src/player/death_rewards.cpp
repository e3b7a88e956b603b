/*
 * Works out a death's rewards from the arguments alone, leaving the caller to draw the roll and
 * store the results.
 */
#include "player/death_rewards.h"

#include "platform/math.h"

namespace rw {

int MoneyEarned(int zombiesKilled, int headShots) {
  const float money =
      static_cast<float>(zombiesKilled) / 2.5f + static_cast<float>(headShots) / 4.5f;
  return RoundToInt(money);
}

bool CrateWon(int roll, int waves) {
  return roll < 3 * waves;
}

DeathRewards RewardDeath(int zombiesKilled, int headShots, int waves, int roll, bool tutorial) {
  DeathRewards rewards;
  rewards.waves = waves;
  rewards.moneyEarned = MoneyEarned(zombiesKilled, headShots);
  rewards.cratesEarned = roll;
  if (tutorial) {
    rewards.waves = 1;
    rewards.moneyEarned = 0;
    rewards.cratesEarned = 1;
    // Roll 1 is below 3 * 1, so CrateWon holds.
    roll = 1;
  }
  rewards.crateWon = CrateWon(roll, rewards.waves);
  return rewards;
}

int HighscoreAfterDeath(int storedHighscore, int waves) {
  // Dying in wave 5 turns a stored 3 into 4 and leaves a stored 5 alone.
  return storedHighscore < waves ? waves - 1 : storedHighscore;
}

}  // namespace rw
