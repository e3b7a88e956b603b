/*
 * Finds the next filled loadout slot by stepping round the list, once a list with nothing to find
 * is ruled out.
 */
#include "controls/weapon_cycle.h"

#include <algorithm>

namespace rw {

std::optional<int> NextEquippedSlot(const std::vector<int>& equipped, int currentSlot) {
  const int slots = static_cast<int>(equipped.size());
  if (slots < 2 ||
      std::all_of(equipped.begin() + 1, equipped.end(), [](int id) { return id == 0; }))
    return std::nullopt;
  // A negative slot counts as 0. With {0, 5, 0, 9} and slot 3, the step to 4 wraps to 1, which is
  // returned.
  int slot = std::max(currentSlot, 0);
  do {
    if (++slot >= slots) slot = 1;
  } while (equipped[static_cast<std::size_t>(slot)] == 0);
  return slot;
}

}  // namespace rw
