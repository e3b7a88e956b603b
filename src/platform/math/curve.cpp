/*
 * Evaluates piecewise cubic Hermite curves. The constructor sorts the keys once, and Evaluate
 * relies on that order for its binary search.
 */
#include <algorithm>
#include <utility>

#include "platform/math.h"

namespace rw {

Curve::Curve(std::vector<Keyframe> keys) : keys_(std::move(keys)) {
  // The sort is stable, so keys sharing a time keep their given order and the last of them rules
  // from that time on.
  std::stable_sort(keys_.begin(), keys_.end(),
                   [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}

Curve Curve::Linear(float t0, float v0, float t1, float v1) {
  const float slope = t1 == t0 ? 0.0f : (v1 - v0) / (t1 - t0);
  return Curve({{t0, v0, slope, slope}, {t1, v1, slope, slope}});
}

Curve Curve::Constant(float value) {
  return Curve({{0.0f, value}});
}

float Curve::Evaluate(float t) const {
  if (keys_.empty()) return 0.0f;
  const auto next =
      std::upper_bound(keys_.begin(), keys_.end(), t,
                       [](float time, const Keyframe& key) { return time < key.time; });
  if (next == keys_.begin()) return keys_.front().value;
  if (next == keys_.end()) return keys_.back().value;
  // upper_bound guarantees previous.time <= t < next->time, so the span is positive.
  const Keyframe& previous = *(next - 1);
  const float span = next->time - previous.time;
  // s goes from 0 towards 1 across the segment, and slopes are per unit time, hence the factor
  // span below. Keys (0, 0) and (2, 10) with slopes of 5 give, at t = 1, s = 0.5 and 1.25 + 5 -
  // 1.25 = 5.
  const float s = (t - previous.time) / span;
  const float s2 = s * s;
  const float s3 = s2 * s;
  const float startWeight = 2.0f * s3 - 3.0f * s2 + 1.0f;
  const float startSlopeWeight = s3 - 2.0f * s2 + s;
  const float endWeight = -2.0f * s3 + 3.0f * s2;
  const float endSlopeWeight = s3 - s2;
  return startWeight * previous.value + startSlopeWeight * span * previous.outTangent +
         endWeight * next->value + endSlopeWeight * span * next->inTangent;
}

}  // namespace rw
