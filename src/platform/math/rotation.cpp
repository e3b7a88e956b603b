#include <algorithm>
#include <cmath>

#include "platform/math.h"

namespace rw {

namespace {

// Closer than this to straight up or down (about 0.08 degrees) yaw and roll cannot be
// told apart in single precision.
constexpr float kGimbalLockSine = 0.999999f;

// An up this close to the forward line (sine of the angle below 1e-6) gives no roll.
constexpr float kParallelSquaredSine = 1e-12f;

Quaternion ShortestArc(Vector3 from, Vector3 to, Vector3 halfTurnAxis) {
  const float cosine = glm::dot(from, to);
  if (cosine < -1.0f + 1e-6f) return glm::angleAxis(glm::pi<float>(), halfTurnAxis);
  const Vector3 axis = glm::cross(from, to);
  return glm::normalize(Quaternion(1.0f + cosine, axis.x, axis.y, axis.z));
}

}  // namespace

Quaternion Euler(float x, float y, float z) {
  return glm::angleAxis(glm::radians(y), kUp) * glm::angleAxis(glm::radians(x), kRight) *
         glm::angleAxis(glm::radians(z), kForward);
}

Quaternion Euler(Vector3 degrees) {
  return Euler(degrees.x, degrees.y, degrees.z);
}

Vector3 EulerAngles(Quaternion rotation) {
  // With R = Ry * Rx * Rz the forward axis is (sin y cos x, -sin x, cos y cos x) and the
  // up components of right and up are (cos x sin z, cos x cos z).
  const Quaternion unit = glm::normalize(rotation);
  const Vector3 forward = unit * kForward;
  const Vector3 right = unit * kRight;
  const float pitchSine = std::clamp(-forward.y, -1.0f, 1.0f);
  const float x = glm::degrees(std::asin(pitchSine));
  if (std::abs(pitchSine) > kGimbalLockSine) {
    // With z = 0 the right axis is Ry applied to kRight: (cos y, 0, -sin y).
    const float y = glm::degrees(std::atan2(-right.z, right.x));
    return {WrapDegrees(x), WrapDegrees(y), 0.0f};
  }
  const Vector3 up = unit * kUp;
  const float y = glm::degrees(std::atan2(forward.x, forward.z));
  const float z = glm::degrees(std::atan2(right.y, up.y));
  return {WrapDegrees(x), WrapDegrees(y), WrapDegrees(z)};
}

Quaternion AngleAxis(float degrees, Vector3 axis) {
  const float length = glm::length(axis);
  if (length == 0.0f) return Quaternion(1.0f, 0.0f, 0.0f, 0.0f);
  return glm::angleAxis(glm::radians(degrees), axis / length);
}

Quaternion LookRotation(Vector3 forward, Vector3 up) {
  const float forwardLength = glm::length(forward);
  if (forwardLength == 0.0f) return Quaternion(1.0f, 0.0f, 0.0f, 0.0f);
  const Vector3 f = forward / forwardLength;
  // Right, up and forward form the basis kRight x kUp = kForward.
  const Vector3 unnormalisedRight = glm::cross(up, f);
  const float rightSquared = glm::dot(unnormalisedRight, unnormalisedRight);
  if (rightSquared <= kParallelSquaredSine * glm::dot(up, up)) {
    return ShortestArc(kForward, f, kUp);
  }
  const Vector3 r = unnormalisedRight / std::sqrt(rightSquared);
  const Vector3 u = glm::cross(f, r);
  return glm::normalize(glm::quat_cast(glm::mat3(r, u, f)));
}

float Angle(Quaternion a, Quaternion b) {
  const Quaternion relative = glm::conjugate(a) * b;
  const float sine = glm::length(Vector3(relative.x, relative.y, relative.z));
  return glm::degrees(2.0f * std::atan2(sine, std::abs(relative.w)));
}

Quaternion Lerp(Quaternion a, Quaternion b, float t) {
  const float clamped = Clamp01(t);
  if (glm::dot(a, b) < 0.0f) b = -b;
  return glm::normalize(a * (1.0f - clamped) + b * clamped);
}

Quaternion Slerp(Quaternion a, Quaternion b, float t) {
  // glm::slerp negates one end when needed, so it takes the shorter way.
  return glm::normalize(glm::slerp(a, b, Clamp01(t)));
}

Vector3 Forward(Quaternion rotation) {
  return rotation * kForward;
}
Vector3 Right(Quaternion rotation) {
  return rotation * kRight;
}
Vector3 Up(Quaternion rotation) {
  return rotation * kUp;
}

}  // namespace rw
