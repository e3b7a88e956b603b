/*
 * Drives the player's rigid body in two rhythms. Frame ticks turn the view, latch a jump and
 * sample the stick; physics ticks probe the ground, then push, brake, jump, sleep or stick to it.
 * The probe comes first because the later steps share its grounded flag and contact normal.
 * Physics does nothing until OnFirstFrame has found the body and the capsule. Ladder triggers
 * switch gravity and change how a push works.
 */
#include "controls/rigidbody_first_person_controller.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/geometric.hpp>

#include "platform/animation.h"
#include "platform/physics.h"

namespace rw {
namespace {

constexpr std::string_view kLadderTag = "Ladder";

bool HasComponent(Vector2 v) {
  return v.x != 0 || v.y != 0;
}

/// Unit length, or zero when there is no direction to keep.
Vector3 Normalized(Vector3 v) {
  const float length = glm::length(v);
  // The threshold keeps a tiny length from being blown up into an arbitrary direction.
  return length > 1e-5f ? v / length : Vector3{0, 0, 0};
}

}  // namespace

Vector3 RigidbodyFirstPersonController::Velocity() const {
  Rigidbody* body = m_RigidBody.get();
  return body ? body->velocity() : Vector3{0, 0, 0};
}

void RigidbodyFirstPersonController::RequestSprint(SprintSource source, bool wanted) {
  const auto bit = static_cast<std::uint8_t>(source);
  // Stick (1) and keyboard (2) together make 3; when the keyboard lets go, 1 remains and the
  // sprint goes on.
  sprintRequests_ = wanted ? sprintRequests_ | bit : sprintRequests_ & ~bit;
  movementSettings.run = sprintRequests_ != 0;
}

Vector2 RigidbodyFirstPersonController::GetInput() {
  movementSettings.UpdateDesiredTargetSpeed(RunAxis);
  return RunAxis;
}

float RigidbodyFirstPersonController::SlopeMultiplier() const {
  return movementSettings.SlopeCurveModifier.Evaluate(Angle(m_GroundContactNormal, kUp));
}

void RigidbodyFirstPersonController::OnFirstFrame() {
  m_RigidBody = Ref<Rigidbody>(GetComponent<Rigidbody>());
  m_Capsule = Ref<CapsuleCollider>(GetComponent<CapsuleCollider>());
  if (Transform* camera = cam.get()) mouseLook.Init(transform(), *camera);
}

void RigidbodyFirstPersonController::FrameTick() {
  RotateView();
  // Latched until the next physics tick, so a press that begins and ends between two physics steps
  // still jumps.
  if (JumpAxis && !m_Jump) m_Jump = true;
  input = GetInput();
}

void RigidbodyFirstPersonController::RotateView() {
  // Only a time scale of zero passes this test, so the view holds still in a pause but turns in
  // slow motion.
  if (std::abs(scene().time().timeScale) < std::numeric_limits<float>::denorm_min()) return;
  Transform* camera = cam.get();
  if (!camera) return;

  const float oldYaw = transform().eulerAngles().y;
  mouseLook.LookRotation(transform(), *camera);

  Rigidbody* body = m_RigidBody.get();
  if (!body || !(m_IsGrounded || advancedSettings.airControl)) return;
  const float turn = transform().eulerAngles().y - oldYaw;
  // Setting an unchanged velocity would wake a body that was put to sleep.
  if (turn != 0) body->SetVelocity(AngleAxis(turn, kUp) * body->velocity());
}

void RigidbodyFirstPersonController::PhysicsTick() {
  Rigidbody* body = m_RigidBody.get();
  if (!body || !m_Capsule) return;

  GroundCheck();
  // Also refreshes CurrentTargetSpeed, which Push reads below.
  input = GetInput();
  const float step = scene().time().fixedDeltaTime;
  FeedAnimator(playerAnimator.get(), step);
  FeedAnimator(playerHeadAnimator.get(), step);

  if (HasComponent(input) && (advancedSettings.airControl || m_IsGrounded)) Push(*body);

  if (m_IsGrounded) {
    // Signed test: backing up or strafing left brakes like standing still.
    body->drag = input.x > 0 || input.y > 0 ? moveDrag : stopDrag;
    if (m_Jump) {
      // Drag and vertical speed are cleared so the impulse alone sets the take-off: 30 on a 10 kg
      // body gives 3 metres per second, whatever it did before.
      body->drag = 0;
      Vector3 velocity = body->velocity();
      velocity.y = 0;
      body->SetVelocity(velocity);
      body->AddForce({0, movementSettings.JumpForce, 0}, ForceMode::Impulse);
      m_Jumping = true;
    } else if (!m_Jumping && !HasComponent(input) && body->speed() < kSleepSpeed) {
      // A body that has just jumped may still be within the probe's reach; the m_Jumping test
      // keeps it from being put to sleep there.
      body->Sleep();
    }
  } else {
    body->drag = 0;
    // Holding a climbing body down would stop it at the foot of the ladder.
    if (m_PreviouslyGrounded && !m_Jumping && !onLadder) StickToGroundHelper();
  }
  // Cleared in the air too, so a press released before landing does not jump on touchdown.
  m_Jump = false;
}

void RigidbodyFirstPersonController::Push(Rigidbody& body) {
  const Transform* camera = cam.get();
  const Vector3 right = camera ? camera->right() : transform().right();
  Vector3 desired = transform().forward() * input.y + right * input.x;
  // Projection makes the push run along the slope. Normalising afterwards means a half-tilted
  // stick pushes as hard as a full one, and a diagonal no harder.
  desired = Normalized(ProjectOnPlane(desired, m_GroundContactNormal));
  desired *= movementSettings.CurrentTargetSpeed;

  const Vector3 velocity = body.velocity();
  const float target = movementSettings.CurrentTargetSpeed;
  // At the target speed pushing stops and drag does the slowing. Vertical speed counts too, so a
  // fast fall also blocks the push.
  if (glm::dot(velocity, velocity) >= target * target) return;
  if (onLadder) {
    // Any stick input climbs, whatever its direction, at a steady pace: pushes that went on
    // to the walking speed threw the body high over the top of the ladder.
    const float wanted = body.mass * (kLadderClimbSpeed - velocity.y);
    // Mass times the missing speed is the impulse that just reaches the climbing pace. A 10 kg
    // body at rest would need 25 and gets the cap of 3; at 2.4 metres per second it gets 1.
    if (wanted > 0) body.AddForce(kUp * std::min(kLadderClimbImpulse, wanted), ForceMode::Impulse);
  } else {
    body.AddForce(desired * SlopeMultiplier(), ForceMode::Impulse);
  }
}

void RigidbodyFirstPersonController::FeedAnimator(Animator* animator, float deltaTime) {
  if (!animator) return;
  animator->SetFloat("Forward", input.y, kAnimatorDampTime, deltaTime);
  animator->SetFloat("Sideways", input.x, kAnimatorDampTime, deltaTime);
}

Vector3 RigidbodyFirstPersonController::CapsuleCentre() const {
  // The rig may stand its capsule on the object's origin (feet) rather than centre it there.
  return transform().TransformPoint(m_Capsule->center);
}

float RigidbodyFirstPersonController::ProbeRadius() const {
  return m_Capsule->radius * (1.0f - advancedSettings.shellOffset);
}

float RigidbodyFirstPersonController::ProbeDistance(float extraReach) const {
  // Height 2, radius 0.5 and reach 0.01 give 0.51: the sphere starts at the capsule's centre and,
  // at full radius, ends 0.01 below its bottom.
  return (m_Capsule->height / 2 - m_Capsule->radius) + extraReach;
}

void RigidbodyFirstPersonController::GroundCheck() {
  m_PreviouslyGrounded = m_IsGrounded;
  const std::optional<RaycastHit> hit = PhysicsWorld::Of(scene()).SphereCast(
      CapsuleCentre(), ProbeRadius(), -kUp, ProbeDistance(advancedSettings.groundCheckDistance),
      LayerMask::All(), QueryTriggers::Ignore);
  m_IsGrounded = hit.has_value();
  m_GroundContactNormal = hit ? hit->normal : kUp;
  // A jump ends only on a change from air to ground, so the steps before the body leaves the
  // probe's reach do not end it.
  if (!m_PreviouslyGrounded && m_IsGrounded && m_Jumping) m_Jumping = false;
}

void RigidbodyFirstPersonController::StickToGroundHelper() {
  const std::optional<RaycastHit> hit = PhysicsWorld::Of(scene()).SphereCast(
      CapsuleCentre(), ProbeRadius(), -kUp,
      ProbeDistance(advancedSettings.stickToGroundHelperDistance), LayerMask::All(),
      QueryTriggers::Ignore);
  if (!hit || Angle(hit->normal, kUp) >= kStickToGroundMaxSlope) return;
  Rigidbody* body = m_RigidBody.get();
  // Drops the speed along the surface normal, so a body running over a crest follows the slope
  // down instead of flying off.
  body->SetVelocity(ProjectOnPlane(body->velocity(), hit->normal));
}

void RigidbodyFirstPersonController::OnTriggerEnter(Collider& other) {
  if (!other.CompareTag(kLadderTag)) return;
  onLadder = true;
  // With gravity off, the climbing impulses have no weight to overcome.
  if (Rigidbody* body = m_RigidBody.get()) body->useGravity = false;
}

void RigidbodyFirstPersonController::OnTriggerExit(Collider& other) {
  if (!other.CompareTag(kLadderTag)) return;
  onLadder = false;
  if (Rigidbody* body = m_RigidBody.get()) body->useGravity = true;
}

}  // namespace rw
