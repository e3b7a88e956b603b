#pragma once

// Vectors, rotations and interpolation in the world frame: +X right, +Y up, +Z forward.
// Rotations follow the right-hand rule about each axis, so positive pitch (x) turns the
// forward axis down and positive yaw (y) turns it right. Angles are degrees throughout.

#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace rw {

using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Vector4 = glm::vec4;
using Quaternion = glm::quat;
using Matrix4 = glm::mat4;

inline constexpr Vector3 kForward{0.0f, 0.0f, 1.0f};
inline constexpr Vector3 kRight{1.0f, 0.0f, 0.0f};
inline constexpr Vector3 kUp{0.0f, 1.0f, 0.0f};

// Rotations

/// Degrees about x, y and z, applied z first, then x, then y (q = qy * qx * qz).
Quaternion Euler(float x, float y, float z);
Quaternion Euler(Vector3 degrees);
/// The inverse of Euler, each angle in [0, 360). Looking straight up or down (pitch ±90)
/// leaves roll and yaw ambiguous; all of it is reported as yaw and z is 0.
Vector3 EulerAngles(Quaternion rotation);
/// Rotation of `degrees` about `axis` (any length; a zero axis gives the identity).
Quaternion AngleAxis(float degrees, Vector3 axis);
/// Rotation whose forward is `forward` and whose up is as close to `up` as possible.
/// A zero forward gives the identity; a forward parallel to `up` turns kForward onto it
/// along the shortest arc.
Quaternion LookRotation(Vector3 forward, Vector3 up = kUp);
/// Degrees, in [0, 180], between two rotations.
float Angle(Quaternion a, Quaternion b);
/// Normalised linear blend, t clamped to [0, 1], taking the shorter way round.
Quaternion Lerp(Quaternion a, Quaternion b, float t);
/// Spherical blend at constant angular speed, t clamped to [0, 1], the shorter way round.
Quaternion Slerp(Quaternion a, Quaternion b, float t);
Vector3 Forward(Quaternion rotation);
Vector3 Right(Quaternion rotation);
Vector3 Up(Quaternion rotation);

// Vectors

/// Unsigned degrees in [0, 180] between two directions; 0 if either is zero.
float Angle(Vector3 a, Vector3 b);
/// `v` without its component along `planeNormal` (any length; a zero normal returns v).
Vector3 ProjectOnPlane(Vector3 v, Vector3 planeNormal);
/// The component of `v` along `onNormal` (any length; a zero normal gives zero).
Vector3 Project(Vector3 v, Vector3 onNormal);
/// Steps from `current` straight toward `target` by at most `maxDistance` metres without
/// overshooting; a negative distance moves away.
Vector3 MoveTowards(Vector3 current, Vector3 target, float maxDistance);
/// t clamped to [0, 1]; exact at both ends.
Vector3 Lerp(Vector3 a, Vector3 b, float t);

// Numbers

float Clamp01(float value);
/// t clamped to [0, 1]; exact at both ends.
float Lerp(float a, float b, float t);
/// Where `value` lies between a and b, clamped to [0, 1]; 0 when a == b.
float InverseLerp(float a, float b, float value);
/// Steps from `current` toward `target` by at most `maxDelta` without overshooting; a
/// negative delta moves away.
float MoveTowards(float current, float target, float maxDelta);
/// The same angle in [0, 360) degrees.
float WrapDegrees(float degrees);
/// Shortest signed turn in degrees from a to b, in (-180, 180].
float DeltaAngle(float a, float b);
/// Blends two angles (degrees) the shorter way round, t clamped to [0, 1].
float LerpAngle(float a, float b, float t);
/// MoveTowards for angles in degrees, turning the shorter way round.
float MoveTowardsAngle(float current, float target, float maxDelta);
/// Nearest integer value, halves to the even neighbour (0.5 -> 0, 1.5 -> 2).
float RoundToEven(float value);
/// RoundToEven as an int, saturated at the int range; NaN gives 0.
int RoundToInt(float value);
/// Shortest text that reads back as the same float: 0.75f -> "0.75", 2.0f -> "2".
std::string FloatText(float value);

// Animation curves

struct Keyframe {
  float time;
  float value;
  /// Slope arriving at this key, value per unit time.
  float inTangent = 0.0f;
  /// Slope leaving this key, value per unit time.
  float outTangent = 0.0f;
};

/// Cubic Hermite curve through keyframes, flat beyond its first and last keys.
class Curve {
 public:
  Curve() = default;
  /// Keys in any order; they are sorted by time.
  explicit Curve(std::vector<Keyframe> keys);

  /// Straight line from (t0, v0) to (t1, v1); equal times give a step at t0.
  static Curve Linear(float t0, float v0, float t1, float v1);
  static Curve Constant(float value);

  /// The value at time t; 0 for a curve without keys.
  float Evaluate(float t) const;
  const std::vector<Keyframe>& keys() const { return keys_; }

 private:
  std::vector<Keyframe> keys_;
};

}  // namespace rw
