#pragma once

#include <optional>

namespace rw {

/// The period, in seconds, a zombie's player check restarts with at `distance` metres from
/// the player, or nothing where the check keeps the period it last started with (exactly
/// 20 or 30 m, 5 to 10 m, 2 to 3 m, 1 m and closer).
std::optional<float> DetectionPeriod(float distance);

}  // namespace rw
