#pragma once

#include "platform/math.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"

namespace rw {

class Rigidbody;
template <class T>
class Schema;
namespace physics_detail {
struct JointState;
}

/// Ties the rigid body on this object to `connectedBody` (or to the world when that is
/// null) at `anchor`. The joint takes hold at the first physics step once both bodies are
/// in the world, and the pose they have then is its rest pose; it lets go while either
/// body is out. The two bodies do not collide with each other. Anchor, axes and limits are
/// read when the joint takes hold; a new `connectedBody` takes hold at the next step.
class Joint : public Component {
 public:
  ~Joint() override;

  Ref<Rigidbody> connectedBody;
  Vector3 anchor{0, 0, 0};  ///< in this object's local frame, metres
  Vector3 axis{1, 0, 0};    ///< local direction: the twist axis, or the hinge axis

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class PhysicsWorld;
  physics_detail::JointState* state_ = nullptr;  // owned by the world while enabled
};

/// A ball joint whose twist about `axis` and swing away from it are limited: a ragdoll
/// shoulder, hip or neck.
class CharacterJoint final : public Joint {
 public:
  Vector3 swingAxis{0, 1, 0};  ///< local, normal to `axis`; the first swing turns about it
  float lowTwistLimit = -20;   ///< degrees, in [-180, 0]
  float highTwistLimit = 70;   ///< degrees, in [0, 180]
  float swing1Limit = 40;      ///< degrees, in [0, 180], about `swingAxis`
  float swing2Limit = 40;      ///< degrees, in [0, 180], about the axis normal to both
  static void Describe(Schema<CharacterJoint>& s);
};

/// Turns about `axis` only: a ragdoll elbow or knee.
class HingeJoint final : public Joint {
 public:
  bool useLimits = false;
  float minLimit = 0;  ///< degrees, in [-180, 180]
  float maxLimit = 0;  ///< degrees, in [minLimit, 180]
  static void Describe(Schema<HingeJoint>& s);
};

}  // namespace rw
