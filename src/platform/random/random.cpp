/*
 * Turns raw engine output into floats, ints and points, unless preset values are waiting in the
 * queue. The public draws look at the queue first and reach the engine only when it is empty, so
 * seed, queue contents and order of calls together determine the results. Points are drawn by
 * rejection and so use a varying number of engine values.
 */
#include "platform/random.h"

#include <algorithm>
#include <cmath>

namespace rw {

namespace {

// The top 24 bits of a draw fill a float mantissa exactly.
constexpr int kUnitBits = 24;
// 2^24 - 1 = 16777215, so the largest draw divides to exactly 1 and the smallest to 0.
constexpr float kLargestUnitDraw = static_cast<float>((1u << kUnitBits) - 1u);

// The weighted form gives exactly a at unit 0 and b at unit 1 for finite ends. The clamp catches
// rounding in between, and min and max keep its bounds ordered when a > b.
float Between(float a, float b, float unit) {
  const float value = a * (1.0f - unit) + b * unit;
  return std::clamp(value, std::min(a, b), std::max(a, b));
}

}  // namespace

Random::Random(std::uint64_t seed) : engine_(seed) {}

void Random::Seed(std::uint64_t seed) {
  engine_.seed(seed);
}

float Random::Range(float a, float b) {
  if (!queued_.empty()) return TakeQueued();
  return Between(a, b, GeneratedUnit());
}

int Random::Range(int a, int b) {
  if (b <= a) return a;
  // A queued value is not confined to [a, b).
  if (!queued_.empty()) return static_cast<int>(TakeQueued());
  // Widened before subtracting, because b - a can overflow int: the full int range spans 2^32 - 1.
  const std::uint64_t span =
      static_cast<std::uint64_t>(static_cast<std::int64_t>(b) - static_cast<std::int64_t>(a));
  // Rejecting the lowest (2^64 mod span) raw values leaves every remainder equally likely.
  const std::uint64_t rejectBelow = (0 - span) % span;
  // With a span of 10, 2^64 mod 10 is 6, so raw values 0 to 5 are drawn again.
  std::uint64_t raw = engine_();
  while (raw < rejectBelow) raw = engine_();
  return static_cast<int>(static_cast<std::int64_t>(a) + static_cast<std::int64_t>(raw % span));
}

float Random::Value() {
  if (!queued_.empty()) return TakeQueued();
  return GeneratedUnit();
}

Vector3 Random::InsideUnitSphere() {
  if (!queued_.empty()) {
    // If the queue runs out midway, Coordinate generates the rest. Such a point is not tested
    // against the radius.
    const float x = Coordinate();
    const float y = Coordinate();
    return {x, y, Coordinate()};
  }
  // Rejection from the cube needs only basic IEEE arithmetic, which rounds alike on every
  // platform, unlike the library's log, sin and cbrt.
  while (true) {
    const Vector3 point{Between(-1.0f, 1.0f, GeneratedUnit()),
                        Between(-1.0f, 1.0f, GeneratedUnit()),
                        Between(-1.0f, 1.0f, GeneratedUnit())};
    // About 52% of the cube's points pass; each retry consumes three more engine values.
    if (glm::dot(point, point) <= 1.0f) return point;
  }
}

Vector2 Random::InsideUnitCircle() {
  if (!queued_.empty()) {
    const float x = Coordinate();
    return {x, Coordinate()};
  }
  while (true) {
    const Vector2 point{Between(-1.0f, 1.0f, GeneratedUnit()),
                        Between(-1.0f, 1.0f, GeneratedUnit())};
    if (glm::dot(point, point) <= 1.0f) return point;
  }
}

void Random::Queue(std::initializer_list<float> values) {
  queued_.insert(queued_.end(), values.begin(), values.end());
}

void Random::Queue(const std::vector<float>& values) {
  queued_.insert(queued_.end(), values.begin(), values.end());
}

float Random::GeneratedUnit() {
  return static_cast<float>(engine_() >> (64 - kUnitBits)) / kLargestUnitDraw;
}

float Random::TakeQueued() {
  const float value = queued_.front();
  queued_.pop_front();
  return value;
}

float Random::Coordinate() {
  if (queued_.empty()) return Between(-1.0f, 1.0f, GeneratedUnit());
  return TakeQueued();
}

}  // namespace rw
