/*
 * Tests the plain ammunition functions: moving rounds from reserve to magazine, deciding whether a
 * reload is possible and writing the HUD text. They take and return values, so no scene is needed.
 */
#include <gtest/gtest.h>

#include <limits>

#include "weapons/ammunition.h"

namespace rw {
namespace {

constexpr int kMost = std::numeric_limits<int>::max();

struct RefillCase {
  int inMag, magazine, reserve;
  bool infinite;
  int inMagAfter, reserveAfter;
};

TEST(AmmunitionTest, MagazineReloadArithmetic) {
  // The first row lacks 25 rounds, so 90 - 25 = 65 stay in reserve; an infinite reserve is not
  // reduced. In the last row the 10 surplus rounds go back to a reserve already at the limit,
  // which must stay there.
  const RefillCase cases[] = {
      {5, 30, 90, false, 30, 65},
      {5, 30, 10, false, 15, 0},
      {5, 30, 25, false, 30, 0},  // 25 + 5 is not more than 30: the whole reserve goes in
      {0, 30, 31, false, 30, 1},
      {0, 8, 8, false, 8, 0},
      {5, 30, 90, true, 30, 90},
      {0, 12, 1, true, 12, 1},
      // Authored extremes: the sums must not wrap.
      {5, kMost, kMost, false, kMost, 5},
      {kMost - 10, kMost, 100, false, kMost, 90},
      {40, 30, kMost, false, 30, kMost},
  };
  for (const auto& c : cases) {
    const Magazine after = RefillMagazine({c.inMag, c.reserve}, c.magazine, c.infinite);
    EXPECT_EQ(after, (Magazine{c.inMagAfter, c.reserveAfter}))
        << c.inMag << "/" << c.magazine << " with reserve " << c.reserve;
  }
}

TEST(AmmunitionTest, ReloadNeedsAnUnfilledMagazineAndAReserve) {
  EXPECT_TRUE(ReloadPossible(false, 5, 30, 90));
  EXPECT_FALSE(ReloadPossible(true, 5, 30, 90));
  EXPECT_FALSE(ReloadPossible(false, 30, 30, 90));
  EXPECT_FALSE(ReloadPossible(false, 5, 30, 0));
  // A negative reserve counts as empty.
  EXPECT_FALSE(ReloadPossible(false, 5, 30, -3));
  EXPECT_FALSE(ReloadPossible(false, 0, 0, 90));  // the empty hands are always "full"
}

TEST(AmmunitionTest, DisplayShowsMagazineAndReserve) {
  EXPECT_EQ(AmmoText(12, 90, false), "12/90");
  EXPECT_EQ(AmmoText(0, 0, false), "0/0");
  // With infinite ammunition the reserve is left out.
  EXPECT_EQ(AmmoText(7, 90, true), "7");
}

}  // namespace
}  // namespace rw
