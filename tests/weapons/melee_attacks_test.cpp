/*
 * Checks how the number of the next melee attack is chosen, in turn or at random, and which push
 * direction belongs to it. The functions hold no state of their own: the caller keeps lastAttack
 * and passes it back in for the next swing.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/random.h"
#include "weapons/melee_attacks.h"

namespace rw {
namespace {

// Carries lastAttack from swing to swing, starting at 0. Swings beyond the end of the running list
// count as not running.
std::vector<int> Swings(int start, int variation, int count, bool sequential = true,
                        std::vector<bool> running = {}) {
  Random random(7);
  int lastAttack = 0;
  std::vector<int> played;
  for (int i = 0; i < count; ++i) {
    const bool run = i < int(running.size()) && running[i];
    played.push_back(NextMeleeAttack(sequential, lastAttack, start, variation, run, random));
  }
  return played;
}

TEST(MeleeAttacksTest, SequentialAttacksPlayInTurn) {
  EXPECT_EQ(Swings(0, 3, 6), (std::vector{0, 1, 2, 0, 1, 2}));
  // Numbers run from start up to variation - 1, so a start of 1 gives 1 and 2 only.
  EXPECT_EQ(Swings(1, 3, 4), (std::vector{1, 2, 1, 2}));
  EXPECT_EQ(Swings(0, 1, 3), (std::vector{0, 0, 0}));
}

TEST(MeleeAttacksTest, SwingWhileRunningSkipsTheNextNumber) {
  // The second swing still plays 1 but moves on past 2, so the third wraps to 0.
  EXPECT_EQ(Swings(0, 3, 4, true, {false, true, false, false}), (std::vector{0, 1, 0, 1}));
}

TEST(MeleeAttacksTest, RandomAttacksStayWithinTheirRange) {
  for (int attack : Swings(0, 2, 200, false)) {
    EXPECT_TRUE(attack == 0 || attack == 1) << attack;
  }
  Random random(1);
  // A draw at the very top of the range must give the last attack, 1, and not 2.
  random.Queue({1.0f, 0.0f});
  int lastAttack = 0;
  EXPECT_EQ(NextMeleeAttack(false, lastAttack, 0, 2, false, random), 1);
  EXPECT_EQ(NextMeleeAttack(false, lastAttack, 0, 2, false, random), 0);
}

TEST(MeleeAttacksTest, PushDirectionFollowsTheAttack) {
  const Vector3 previous{0.5f, 0.5f, 0.5f};
  EXPECT_EQ(MeleePushDirection(0, false, previous), Vector3(0, 0, 1));
  EXPECT_EQ(MeleePushDirection(1, false, previous), Vector3(1, 0, 1));
  EXPECT_EQ(MeleePushDirection(2, false, previous), Vector3(-1, 0, 1));
  // Attack 3 has no direction of its own here and keeps the previous one, whereas running
  // overrides the attack number.
  EXPECT_EQ(MeleePushDirection(3, false, previous), previous);
  EXPECT_EQ(MeleePushDirection(1, true, previous), Vector3(0, 1, 1));
}

}  // namespace
}  // namespace rw
