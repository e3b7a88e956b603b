#pragma once

#include "platform/math.h"
#include "platform/scene.h"

namespace rw {

/// The look drag area: how far the finger dragged it in this frame, in screen units.
/// The touch look field implements it.
class LookDragSource : public Component {
 public:
  virtual Vector2 touchDistance() const = 0;
};

/// Whether look input comes from touch or from the mouse axes. The touch-screen controller
/// implements it.
class LookInputMode : public Component {
 public:
  virtual bool usesTouch() const = 0;
};

}  // namespace rw
