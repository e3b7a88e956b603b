#pragma once

// Taps on shipped UI, as a finger would: at the centre of the element's rectangle on the
// scripted screen, then a few frames for the press, release and click to arrive.

#include <string_view>

#include "platform/input/scripted_input.h"
#include "support/world.h"

namespace rw::testing {

/// Taps the UI object at `path` (names from a top-level object) and steps `frames`. False,
/// without tapping, when the object is missing or hidden.
bool TapShown(World& world, ScriptedInput& input, std::string_view path, int frames = 3);

}  // namespace rw::testing
