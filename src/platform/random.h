#pragma once

// The one random source of a run. Draws are derived from the raw 64-bit engine output
// only, so a seed gives the same sequence on every platform and standard library.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <initializer_list>
#include <random>
#include <vector>

#include "platform/math.h"

namespace rw {

class Random {
 public:
  explicit Random(std::uint64_t seed = 1);

  /// Restarts the sequence; queued values stay queued.
  void Seed(std::uint64_t seed);

  /// A float between a and b, both included; a > b is allowed.
  float Range(float a, float b);
  /// An int from a up to but excluding b; a when b <= a, without drawing.
  int Range(int a, int b);
  /// A float in [0, 1], both ends included.
  float Value();
  /// A point uniformly distributed in the ball of radius 1.
  Vector3 InsideUnitSphere();
  /// A point uniformly distributed in the disc of radius 1.
  Vector2 InsideUnitCircle();

  /// Makes the next draws return these values, in order, instead of generated ones: a
  /// float draw returns the value itself, an int draw the value truncated to int, and a
  /// point draw takes one value per coordinate. Queued draws leave the generator alone.
  void Queue(std::initializer_list<float> values);
  void Queue(const std::vector<float>& values);
  std::size_t Queued() const { return queued_.size(); }

 private:
  float GeneratedUnit();
  float TakeQueued();
  /// A queued value while any remain, otherwise a generated one in [-1, 1].
  float Coordinate();

  std::mt19937_64 engine_;
  std::deque<float> queued_;
};

}  // namespace rw
