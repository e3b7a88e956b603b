#pragma once

#include "platform/joystick.h"

namespace rw {

/// Sets a stick's input from a finger at `pointer` (screen pixels) relative to its centre
/// `centre`: the offset over half the background's width, cut to length 1 beyond the rim,
/// then the stick's axis clamp. Unchanged when the background is missing or has no width.
void DeflectStick(Joystick& stick, Vector2 centre, Vector2 pointer);

/// How far the knob travels for full deflection, in the background's UI units: half its
/// width times the handle limit.
float KnobReach(const Joystick& stick);

/// Puts the knob (handle) at `anchored` UI units from its anchor.
void PlaceKnob(Joystick& stick, Vector2 anchored);

/// The screen position (pixels) of the stick's background, or of the stick's own rectangle
/// when it has no background.
Vector2 BackgroundScreenPosition(const Joystick& stick);

}  // namespace rw
