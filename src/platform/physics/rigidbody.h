#pragma once

#include <cstdint>

#include "platform/layer_mask.h"
#include "platform/math.h"
#include "platform/scene/component.h"

namespace rw {

template <class T>
class Schema;
namespace physics_detail {
struct BodyState;
}

enum class ForceMode {
  Force,           ///< newtons, spread over the next physics step
  Acceleration,    ///< metres per second², over the next step, whatever the mass
  Impulse,         ///< newton-seconds, at once: velocity changes by impulse / mass
  VelocityChange,  ///< metres per second, at once, whatever the mass
};

/// Motion a body may not make, per world axis.
enum class RigidbodyConstraints : std::uint8_t {
  None = 0,
  FreezePositionX = 1 << 1,
  FreezePositionY = 1 << 2,
  FreezePositionZ = 1 << 3,
  FreezeRotationX = 1 << 4,
  FreezeRotationY = 1 << 5,
  FreezeRotationZ = 1 << 6,
  FreezePosition = FreezePositionX | FreezePositionY | FreezePositionZ,
  FreezeRotation = FreezeRotationX | FreezeRotationY | FreezeRotationZ,
  FreezeAll = FreezePosition | FreezeRotation,
};
constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
  return RigidbodyConstraints(std::uint8_t(a) | std::uint8_t(b));
}
constexpr bool HasConstraint(RigidbodyConstraints set, RigidbodyConstraints flag) {
  return (std::uint8_t(set) & std::uint8_t(flag)) == std::uint8_t(flag);
}

/// Puts the object under the simulation. A dynamic body writes its object's world
/// position and rotation after every step; a kinematic one follows its transform and
/// pushes dynamic bodies out of the way. Moving a dynamic body's transform teleports it.
/// The settings below are applied before every step and before every call on the body.
class Rigidbody final : public Component {
 public:
  ~Rigidbody() override;

  float mass = 1;             ///< kilograms, > 0
  float drag = 0;             ///< per second, >= 0: each step v <- v / (1 + drag * step)
  float angularDrag = 0.05f;  ///< per second, >= 0, the same rule for the spin
  /// Radians per second, >= 0: faster spins are slowed to this before every step, so a
  /// large torque impulse turns a body over instead of flinging it.
  float maxAngularVelocity = 7;
  bool useGravity = true;
  bool isKinematic = false;
  RigidbodyConstraints constraints = RigidbodyConstraints::None;
  /// Layers this body's solids pass through whatever the layer table says; triggers and
  /// queries still see the body.
  LayerMask excludeLayers;

  /// Metres per second. Zero while the body is not in the world.
  Vector3 velocity() const;
  void SetVelocity(Vector3 metresPerSecond);
  /// Radians per second about each world axis.
  Vector3 angularVelocity() const;
  void SetAngularVelocity(Vector3 radiansPerSecond);
  float speed() const;
  /// Where the centre of mass is, in world space.
  Vector3 worldCenterOfMass() const;

  void AddForce(Vector3 force, ForceMode mode = ForceMode::Force);
  /// Also turns the body when the point lies off its centre of mass.
  void AddForceAtPosition(Vector3 force, Vector3 worldPoint, ForceMode mode = ForceMode::Force);
  /// Newton-metres about the world axes (Impulse: newton-metre-seconds).
  void AddTorque(Vector3 torque, ForceMode mode = ForceMode::Force);
  /// Torque about the body's own axes.
  void AddRelativeTorque(Vector3 torque, ForceMode mode = ForceMode::Force);

  /// Stops the body until something touches it, a force or velocity is given to it, or
  /// WakeUp. Kinematic and disabled bodies ignore it.
  void Sleep();
  void WakeUp();
  bool IsSleeping() const;

  void OnEnable() override;
  void OnDisable() override;

  static void Describe(Schema<Rigidbody>& s);

 private:
  friend class PhysicsWorld;
  physics_detail::BodyState* state_ = nullptr;  // owned by the world while enabled
};

}  // namespace rw
