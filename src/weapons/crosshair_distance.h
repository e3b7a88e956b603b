#pragma once

// The crosshair: four parts held apart by the current spread and the player's movement.

#include <vector>

#include "platform/math.h"
#include "platform/scene.h"

namespace rw {

/// The crosshair's movement factor: 1.5 walking, 3 running (the run flag), 0.75 otherwise.
float MovementAccuracyMultiplier(Vector2 runAxis, bool run);

/// Where the crosshair half-gap settles for a spread and movement factor, in UI units:
/// 15 standing, 30 walking, 60 running with no spread.
float CrosshairTarget(float spreadFactor, float movementAccuracyMultiplier);

template <class T>
class Schema;

class CrosshairDistance : public Component {
 public:
  static void Describe(Schema<CrosshairDistance>& s);

  /// UI units of the parts' parent: the current half-gap.
  float crosshairDistance = 0;
  /// Left, right, top and bottom.
  std::vector<Ref<Transform>> crosshairParts;

  void FrameTick() override;
};

}  // namespace rw
