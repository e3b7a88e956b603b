#pragma once

#include <cstdint>

#include "controls/mouse_look.h"
#include "controls/movement_settings.h"
#include "platform/math.h"
#include "platform/scene.h"
#include "weapons/first_person_body.h"

namespace rw {

template <class T>
class Schema;
class Animator;
class CapsuleCollider;
class Rigidbody;

/// Moves the player as a physics body: a rigid body with a capsule collider on this object,
/// the camera a child that takes the pitch. Each frame it turns body and camera from the look
/// input; each physics step it probes the ground and pushes the body towards the target
/// speed of the stick, slowed on slopes, with drag, jumping, sleeping, ladders (trigger
/// volumes tagged "Ladder") and sticking to the ground. It reads no device: `RunAxis`,
/// `JumpAxis`, `mouseLook.lookAxis` and the settings flags are written by other components.
class RigidbodyFirstPersonController : public FirstPersonBody {
 public:
  using MovementSettings = rw::MovementSettings;
  using AdvancedSettings = rw::AdvancedSettings;

  /// The controls that can ask for a sprint. Each writes its own wish every frame; were
  /// they all to write `movementSettings.run`, the last frame tick would cancel the others.
  enum class SprintSource : std::uint8_t { kStick = 1, kKeyboard = 2, kButton = 4 };

  /// Seconds over which the animators' "Forward" and "Sideways" follow the stick.
  static constexpr float kAnimatorDampTime = 0.1f;
  /// Upward impulse per physics step while climbing a ladder, newton-seconds.
  static constexpr float kLadderClimbImpulse = 3;
  /// The pace of a climb, metres per second: no push takes the body up a ladder faster.
  static constexpr float kLadderClimbSpeed = 2.5f;
  /// A grounded, released body slower than this (metres per second) is put to sleep.
  static constexpr float kSleepSpeed = 1;
  /// Surfaces steeper than this (degrees) do not hold the body down.
  static constexpr float kStickToGroundMaxSlope = 85;

  Ref<Transform> cam;
  Ref<Animator> playerAnimator;
  Ref<Animator> playerHeadAnimator;
  MovementSettings movementSettings;
  MouseLook mouseLook;
  AdvancedSettings advancedSettings;

  /// Movement input: x strafes (right positive), y moves forward; each -1 to 1.
  Vector2 RunAxis{0, 0};
  bool JumpAxis = false;
  bool onLadder = false;
  /// The movement input the last tick used.
  Vector2 input{0, 0};
  float moveDrag = 5;  ///< per second, while grounded and pushing forward or right
  float stopDrag = 7;  ///< per second, while grounded otherwise

  static void Describe(Schema<RigidbodyFirstPersonController>& s);

  Vector3 Velocity() const;
  bool Grounded() const { return m_IsGrounded; }
  bool Jumping() const { return m_Jumping; }
  /// Always false here; movementSettings.Running() reports sprinting.
  bool Running() const { return false; }

  // What the weapon handler reads and sets.
  Vector2 runAxis() const override { return RunAxis; }
  bool runRequested() const override { return movementSettings.run; }
  bool running() const override { return movementSettings.Running(); }
  void SetAiming(bool aiming) override { movementSettings.aiming = aiming; }
  void SetHealing(bool healing) override { movementSettings.healing = healing; }
  void SetLookSensitivity(float sensitivity) override {
    mouseLook.XSensitivity = mouseLook.YSensitivity = sensitivity;
  }

  /// `movementSettings.run` holds while any source asks for a sprint.
  void RequestSprint(SprintSource source, bool wanted);

  /// Updates the target speed from `RunAxis` and returns it.
  Vector2 GetInput();
  /// The push factor of the ground under the body.
  float SlopeMultiplier() const;

  void OnFirstFrame() override;
  void FrameTick() override;
  void PhysicsTick() override;
  void OnTriggerEnter(Collider& other) override;
  void OnTriggerExit(Collider& other) override;

 private:
  void RotateView();
  void GroundCheck();
  void StickToGroundHelper();
  void Push(Rigidbody& body);
  void FeedAnimator(Animator* animator, float deltaTime);
  /// Radius and reach (metres) of the downward probe sphere over `extraReach` below the
  /// capsule's lower sphere.
  Vector3 CapsuleCentre() const;
  float ProbeRadius() const;
  float ProbeDistance(float extraReach) const;

  Ref<Rigidbody> m_RigidBody;
  Ref<CapsuleCollider> m_Capsule;
  Vector3 m_GroundContactNormal{0, 1, 0};
  bool m_Jump = false;
  bool m_PreviouslyGrounded = false;
  bool m_Jumping = false;
  bool m_IsGrounded = false;
  std::uint8_t sprintRequests_ = 0;  ///< SprintSource bits
};

}  // namespace rw
