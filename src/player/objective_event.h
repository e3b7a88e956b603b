#pragma once

#include "weapons/objective_step.h"

namespace rw {

/// A step of a scripted level's chain as the player's level actions complete it: besides
/// the next step, what a call for help wakes and the ladder a drop leaves in the world.
/// The objective event implements it.
class ObjectiveEvent : public ObjectiveStep {
 public:
  /// Null when the step names none.
  virtual SceneObject* objectToActivateObject() const = 0;
  virtual SceneObject* dropLadderObject() const = 0;
};

}  // namespace rw
