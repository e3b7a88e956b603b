/*
 * Checks the pure arithmetic behind death rewards: money, crate chance, the combined result and
 * the highscore. The crate roll is passed in as an argument, so no randomness is involved and
 * limits can be tested exactly.
 */
#include <gtest/gtest.h>

#include "player/death_rewards.h"

namespace rw {
namespace {

struct MoneyCase {
  int kills, headShots, money;
};

TEST(DeathRewardsTest, MoneyIsRoundedToTheNearestInteger) {
  // A kill counts 0.4, and rounding goes both ways: 3 kills make 1.2 and pay 1, while 4 make 1.6
  // and pay 2.
  const MoneyCase cases[] = {
      {10, 9, 6},   // 4 + 2
      {3, 0, 1},    // 1.2
      {0, 0, 0},    //
      {5, 0, 2},    // exactly 2
      {1, 0, 0},    // 0.4
      {4, 0, 2},    // 1.6
      {0, 2, 0},    // 0.44
      {0, 7, 2},    // 1.56
      {25, 0, 10},  //
  };
  for (const auto& c : cases) {
    EXPECT_EQ(MoneyEarned(c.kills, c.headShots), c.money) << c.kills << " kills, " << c.headShots;
  }
}

TEST(DeathRewardsTest, CrateChanceIsThreePercentPerWave) {
  EXPECT_FALSE(CrateWon(0, 0));  // no wave manager: no crate at all
  // A roll wins when it is below three times the wave: in wave 5 the limit is 15, so 14 wins and
  // 15 does not.
  EXPECT_TRUE(CrateWon(2, 1));
  EXPECT_FALSE(CrateWon(3, 1));
  EXPECT_TRUE(CrateWon(14, 5));
  EXPECT_FALSE(CrateWon(15, 5));
  EXPECT_FALSE(CrateWon(99, 33));
  EXPECT_TRUE(CrateWon(99, 34));  // certain from wave 34 on
}

TEST(DeathRewardsTest, TutorialPaysOneCrateAndNoMoney) {
  // A roll of 98 would lose in wave 7, where the limit is 21, so the crate comes from the tutorial
  // flag alone.
  const DeathRewards rewards = RewardDeath(20, 10, 7, 98, true);
  EXPECT_EQ(rewards.waves, 1);
  EXPECT_EQ(rewards.moneyEarned, 0);
  EXPECT_EQ(rewards.cratesEarned, 1);
  EXPECT_TRUE(rewards.crateWon);
}

TEST(DeathRewardsTest, SurvivalDeathKeepsTheRollAndTheWave) {
  const DeathRewards lost = RewardDeath(10, 9, 4, 12, false);
  EXPECT_EQ(lost.waves, 4);
  EXPECT_EQ(lost.moneyEarned, 6);
  // In survival this field carries the roll itself, not a number of crates; crateWon tells the
  // outcome. In wave 4 the limit is 12, so 12 loses and 11 wins.
  EXPECT_EQ(lost.cratesEarned, 12);
  EXPECT_FALSE(lost.crateWon);
  EXPECT_TRUE(RewardDeath(10, 9, 4, 11, false).crateWon);
}

TEST(DeathRewardsTest, HighscoreKeepsTheCompletedWaves) {
  // The wave died in does not count, so the candidate is the wave minus one, and a better old
  // score stays.
  EXPECT_EQ(HighscoreAfterDeath(4, 5), 4);  // dying in wave 5 with a best of 4
  EXPECT_EQ(HighscoreAfterDeath(4, 7), 6);
  EXPECT_EQ(HighscoreAfterDeath(9, 7), 9);
  EXPECT_EQ(HighscoreAfterDeath(0, 0), 0);  // no wave manager
}

}  // namespace
}  // namespace rw
