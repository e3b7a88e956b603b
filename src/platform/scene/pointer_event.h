#pragma once

#include "platform/math.h"

namespace rw {

/// A pointer event as the UI system delivers it: touches have ids >= 0, the mouse has
/// ids below 0 (-1 left, -2 right, -3 middle button).
struct PointerEvent {
  Vector2 position{0, 0};       ///< pixels, origin bottom-left
  Vector2 pressPosition{0, 0};  ///< where this pointer went down
  Vector2 delta{0, 0};          ///< pixels moved since the last event of this pointer
  int pointerId = 0;
  bool used = false;  ///< set by a handler that consumed the event
};

}  // namespace rw
