#pragma once

#include "platform/math.h"

namespace rw {

/// Linear red, green, blue and alpha, each 0 to 1. Authored as [r, g, b, a] or "#rrggbb[aa]".
using Color = Vector4;

}  // namespace rw
