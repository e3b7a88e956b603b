/*
 * Scalar helpers for blending, stepping, wrapping, rounding and printing floats. The angle
 * functions rest on DeltaAngle, which uses WrapDegrees to find the shorter turn.
 */
#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "platform/math.h"

namespace rw {

float Clamp01(float value) {
  return std::clamp(value, 0.0f, 1.0f);
}

float Lerp(float a, float b, float t) {
  return std::lerp(a, b, Clamp01(t));
}

float InverseLerp(float a, float b, float value) {
  if (a == b) return 0.0f;
  return Clamp01((value - a) / (b - a));
}

float MoveTowards(float current, float target, float maxDelta) {
  const float difference = target - current;
  if (std::abs(difference) <= maxDelta) return target;
  return current + std::copysign(maxDelta, difference);
}

float WrapDegrees(float degrees) {
  float wrapped = std::fmod(degrees, 360.0f);
  // fmod keeps the sign of its input: -30 stays -30 and becomes 330 here.
  if (wrapped < 0.0f) wrapped += 360.0f;
  // A tiny negative angle wraps to 360 after rounding; -0 reads as 0.
  if (wrapped >= 360.0f || wrapped == 0.0f) return 0.0f;
  return wrapped;
}

float DeltaAngle(float a, float b) {
  // From 350 to 10 the difference -340 wraps to 20; from 10 to 350 it is 340, which becomes -20.
  const float delta = WrapDegrees(b - a);
  return delta > 180.0f ? delta - 360.0f : delta;
}

float LerpAngle(float a, float b, float t) {
  // The result is not wrapped: halfway from 350 to 10 is 360.
  return a + DeltaAngle(a, b) * Clamp01(t);
}

float MoveTowardsAngle(float current, float target, float maxDelta) {
  const float delta = DeltaAngle(current, target);
  // Within reach the target is returned as given; otherwise the result counts on from current, so
  // 350 toward 20 by 15 gives 365.
  if (-maxDelta < delta && delta < maxDelta) return target;
  return MoveTowards(current, current + delta, maxDelta);
}

float RoundToEven(float value) {
  return std::nearbyint(value);
}

int RoundToInt(float value) {
  if (std::isnan(value)) return 0;
  // Converting a float outside the int range is undefined, so saturate first; the
  // bounds are exact as floats (-2^31 and 2^31).
  const float rounded = RoundToEven(value);
  constexpr float kLowest = static_cast<float>(std::numeric_limits<int>::min());
  constexpr float kPastHighest = -kLowest;
  if (rounded < kLowest) return std::numeric_limits<int>::min();
  // 2^31 itself does not fit an int, so this bound is inclusive.
  if (rounded >= kPastHighest) return std::numeric_limits<int>::max();
  return static_cast<int>(rounded);
}

std::string FloatText(float value) {
  char text[32];
  const auto result = std::to_chars(text, text + sizeof text, value);
  // to_chars writes no terminator, so result.ptr marks the end.
  return std::string(text, result.ptr);
}

}  // namespace rw
