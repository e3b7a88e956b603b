/*
 * Pins down what callers may rely on from the random source: a seed fixes the sequence, ranges
 * keep to their ends, and values handed to Queue come out before the generator is consulted. Tests
 * of the generator use fixed seeds, so loops over thousands of draws repeat exactly from run to
 * run. Tests of the queue choose their values by hand and read Queued to see how many a call used
 * up.
 */
#include "platform/random.h"

#include <gtest/gtest.h>

#include <array>
#include <limits>

namespace rw {
namespace {

TEST(RandomTest, SameSeedGivesTheSameSequence) {
  Random first(42);
  Random second(42);
  for (int i = 0; i < 200; ++i) {
    // Mixing three kinds of draw also catches one that consumes a varying amount: the later calls
    // would fall out of step.
    ASSERT_EQ(first.Value(), second.Value());
    ASSERT_EQ(first.Range(-5, 17), second.Range(-5, 17));
    ASSERT_EQ(first.InsideUnitSphere(), second.InsideUnitSphere());
  }
}

TEST(RandomTest, SeedRestartsTheSequence) {
  Random random(9);
  const float first = random.Value();
  random.Value();
  random.Seed(9);
  EXPECT_EQ(first, random.Value());
}

TEST(RandomTest, DifferentSeedsGiveDifferentSequences) {
  Random first(1);
  Random second(2);
  int same = 0;
  for (int i = 0; i < 20; ++i) same += first.Value() == second.Value() ? 1 : 0;
  EXPECT_LT(same, 20);
}

TEST(RandomTest, FloatRangeReturnsQueuedBoundsExactly) {
  Random random;
  random.Queue({0.5f, 2.0f});
  EXPECT_EQ(0.5f, random.Range(0.5f, 2.0f));
  EXPECT_EQ(2.0f, random.Range(0.5f, 2.0f));
}

TEST(RandomTest, FloatRangeStaysBetweenTheEndsInEitherOrder) {
  Random random(3);
  for (int i = 0; i < 10000; ++i) {
    const float forward = random.Range(0.1f, 0.7f);
    ASSERT_GE(forward, 0.1f);
    ASSERT_LE(forward, 0.7f);
    const float backward = random.Range(5.0f, -2.0f);
    ASSERT_GE(backward, -2.0f);
    ASSERT_LE(backward, 5.0f);
    const float unit = random.Value();
    ASSERT_GE(unit, 0.0f);
    ASSERT_LE(unit, 1.0f);
  }
}

TEST(RandomTest, IntRangeCoversTheLowerBoundAndExcludesTheUpper) {
  Random random(5);
  std::array<int, 3> seen{};
  for (int i = 0; i < 3000; ++i) {
    const int value = random.Range(0, 3);
    ASSERT_GE(value, 0);
    ASSERT_LT(value, 3);
    ++seen[value];
  }
  // An even spread gives about 1000 each in 3000 draws, so 800 leaves room for chance.
  for (const int count : seen) EXPECT_GT(count, 800);
  for (int i = 0; i < 100; ++i) {
    // This span is 2^32 - 1, too wide for an int, so a signed subtraction of the ends would
    // overflow.
    const int wide = random.Range(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    ASSERT_LT(wide, std::numeric_limits<int>::max());
  }
}

TEST(RandomTest, EmptyIntRangeReturnsItsStartWithoutDrawing) {
  Random random;
  random.Queue({1.0f});
  EXPECT_EQ(5, random.Range(5, 5));
  EXPECT_EQ(5, random.Range(5, 2));
  EXPECT_EQ(1u, random.Queued());
}

TEST(RandomTest, QueuedValuesComeOutInOrderWithoutAdvancingTheGenerator) {
  Random queued(7);
  Random plain(7);
  queued.Queue({0.25f, 3.0f});
  queued.Queue(std::vector<float>{0.5f});
  EXPECT_EQ(3u, queued.Queued());
  EXPECT_EQ(0.25f, queued.Value());
  // The queued 3.0f comes back as 3: it is the result itself, not a fraction scaled across 0 to
  // 10.
  EXPECT_EQ(3, queued.Range(0, 10));
  EXPECT_EQ(0.5f, queued.Range(0.0f, 1.0f));
  EXPECT_EQ(0u, queued.Queued());
  // Three queued draws have been made, yet both generators still stand at the first value of seed
  // 7.
  for (int i = 0; i < 10; ++i) ASSERT_EQ(plain.Value(), queued.Value());
}

TEST(RandomTest, InsideUnitSphereTakesThreeQueuedCoordinates) {
  Random random;
  random.Queue({0.1f, -0.2f, 0.3f, 0.9f});
  EXPECT_EQ(Vector3(0.1f, -0.2f, 0.3f), random.InsideUnitSphere());
  EXPECT_EQ(1u, random.Queued());
}

TEST(RandomTest, InsideUnitSphereAndCircleStayWithinRadiusOne) {
  Random random(11);
  float longest = 0.0f;
  for (int i = 0; i < 5000; ++i) {
    const float sphereLength = glm::length(random.InsideUnitSphere());
    ASSERT_LE(sphereLength, 1.0f);
    ASSERT_LE(glm::length(random.InsideUnitCircle()), 1.0f);
    longest = std::max(longest, sphereLength);
  }
  // Half the ball's volume lies beyond radius 0.79, so the far shell must be reached.
  EXPECT_GT(longest, 0.95f);
}

}  // namespace
}  // namespace rw
