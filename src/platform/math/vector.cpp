#include <cmath>
#include <limits>

#include "platform/math.h"

namespace rw {

namespace {

// Below this squared length a vector has no usable direction.
constexpr float kMinSquaredLength = std::numeric_limits<float>::min();

}  // namespace

float Angle(Vector3 a, Vector3 b) {
  if (glm::dot(a, a) < kMinSquaredLength || glm::dot(b, b) < kMinSquaredLength) return 0.0f;
  // atan2 stays accurate for nearly parallel vectors, where acos of the dot loses it.
  return glm::degrees(std::atan2(glm::length(glm::cross(a, b)), glm::dot(a, b)));
}

Vector3 ProjectOnPlane(Vector3 v, Vector3 planeNormal) {
  return v - Project(v, planeNormal);
}

Vector3 Project(Vector3 v, Vector3 onNormal) {
  const float squaredLength = glm::dot(onNormal, onNormal);
  if (squaredLength < kMinSquaredLength) return Vector3(0.0f);
  return onNormal * (glm::dot(v, onNormal) / squaredLength);
}

Vector3 MoveTowards(Vector3 current, Vector3 target, float maxDistance) {
  const Vector3 offset = target - current;
  const float distance = glm::length(offset);
  if (distance <= maxDistance || distance == 0.0f) return target;
  return current + offset * (maxDistance / distance);
}

Vector3 Lerp(Vector3 a, Vector3 b, float t) {
  const float clamped = Clamp01(t);
  return {std::lerp(a.x, b.x, clamped), std::lerp(a.y, b.y, clamped), std::lerp(a.z, b.z, clamped)};
}

}  // namespace rw
