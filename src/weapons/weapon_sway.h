#pragma once

#include "platform/math.h"
#include "platform/scene.h"

namespace rw {

class LookDragSource;
class LookInputMode;

/// Turns the weapon a little against the look input and lets it settle back.
template <class T>
class Schema;

class WeaponSway : public Component {
 public:
  static void Describe(Schema<WeaponSway>& s);

  /// Degrees of touch sway; aiming scales it by the weapon's factor.
  float amount = 5;
  /// Degrees; bound of each sway angle.
  float maxamount = 10;
  /// Per second; how fast the weapon turns toward its target.
  float smooth = 7;
  Ref<LookDragSource> touchField;
  Ref<LookInputMode> touchscreenController;

  void OnFirstFrame() override;
  void LateTick() override;

 private:
  /// The rest orientation, captured on the first frame.
  Quaternion def{1, 0, 0, 0};
};

}  // namespace rw
