#pragma once

// Which attack animation a melee swing plays and where it pushes the limbs it strikes.

#include "platform/math.h"
#include "platform/random.h"

namespace rw {

/// The attack number of one swing, from `start` up to but excluding `variation`. In turn
/// when `sequential` (advancing `lastAttack`), otherwise at random. A swing while running
/// advances `lastAttack` once more, so a series in turn skips one number.
int NextMeleeAttack(bool sequential, int& lastAttack, int start, int variation, bool running,
                    Random& random);

/// Push direction of a swing in the handler's own frame, not normalised: forward for attack
/// 0, right and forward for 1, left and forward for 2, up and forward while running;
/// other numbers keep `previous`.
Vector3 MeleePushDirection(int attack, bool running, Vector3 previous);

}  // namespace rw
