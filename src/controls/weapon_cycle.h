#pragma once

#include <optional>
#include <vector>

namespace rw {

/// The loadout slot the switch button moves to from `currentSlot`: the next slot after it
/// holding a weapon (id not 0), wrapping from the end of `equipped` back to slot 1. Slot 0,
/// the empty hands, is never chosen. Nothing when no slot from 1 on holds a weapon.
std::optional<int> NextEquippedSlot(const std::vector<int>& equipped, int currentSlot);

}  // namespace rw
