#pragma once

#include "platform/math.h"
#include "platform/scene.h"

namespace rw {

class Animator;

/// Points the body's chest where the player looks, over the pose of the animation.
template <class T>
class Schema;

class AimDirection : public Component {
 public:
  static void Describe(Schema<AimDirection>& s);

  /// Animator of the humanoid body.
  Ref<Animator> playerAnimator;
  /// The chest takes this transform's orientation and position.
  Ref<Transform> lookTarget;
  /// Euler degrees added in the look target's frame.
  Vector3 offset{0, 0, 0};

  void OnCreate() override;
  void LateTick() override;

 private:
  Ref<Transform> chest;
};

}  // namespace rw
