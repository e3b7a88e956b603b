#include <gtest/gtest.h>

#include "controls/weapon_cycle.h"

namespace rw {
namespace {

TEST(WeaponCycleTest, NextSlotSkipsEmptySlotsAndWrapsToTheFirst) {
  const struct {
    std::vector<int> equipped;
    int current;
    std::optional<int> next;
  } cases[] = {
      {{0, 5, 2, 3}, 3, 1},  // wraps past the end
      {{0, 5, 2, 3}, 1, 2},
      {{0, 5, 0, 3}, 1, 3},  // skips the empty secondary
      {{0, 5, 0, 0}, 1, 1},  // the only weapon stays in hand
      {{0, 0, 0, 3}, 3, 3},
      {{0, 0, 2, 0}, 0, 2},             // from the empty hands
      {{7, 0, 0, 0}, 1, std::nullopt},  // slot 0 is never chosen
      {{0}, 0, std::nullopt},
      {{}, 1, std::nullopt},
      {{0, 5, 2, 3}, 9, 1},  // a slot beyond the list starts over
  };
  for (const auto& c : cases) {
    EXPECT_EQ(NextEquippedSlot(c.equipped, c.current), c.next)
        << "from slot " << c.current << " of " << c.equipped.size();
  }
}

}  // namespace
}  // namespace rw
