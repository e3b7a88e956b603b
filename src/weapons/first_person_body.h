#pragma once

#include "platform/math.h"
#include "platform/scene.h"

namespace rw {

/// What the weapon handler reads and writes on the player's body controller: the movement
/// input and run state, the aim and heal slow-downs, and the look sensitivities. The body
/// controller implements it.
class FirstPersonBody : public Component {
 public:
  /// The movement input: x strafes right, y moves forward; each -1 to 1.
  virtual Vector2 runAxis() const = 0;
  /// Sprint is requested (the run flag).
  virtual bool runRequested() const = 0;
  /// Sprint is in effect.
  virtual bool running() const = 0;
  virtual void SetAiming(bool aiming) = 0;
  virtual void SetHealing(bool healing) = 0;
  /// Degrees per unit of look input, on both axes.
  virtual void SetLookSensitivity(float sensitivity) = 0;
};

}  // namespace rw
