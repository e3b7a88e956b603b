#pragma once

#include "platform/scene.h"

namespace rw {

/// A step of a scripted level's chain, as the weapon handler and the player use it: the
/// step to activate once this one is done. The objective event implements it.
class ObjectiveStep : public Component {
 public:
  /// Null when this is the last step.
  virtual SceneObject* nextEventObject() const = 0;
};

}  // namespace rw
