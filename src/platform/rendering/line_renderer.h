#pragma once

#include <ranges>
#include <vector>

#include "platform/rendering/material.h"
#include "platform/scene/component.h"

namespace rw {

template <class T>
class Schema;

/// A camera-facing ribbon through a list of points.
class LineRenderer : public Component {
 public:
  std::vector<Vector3> positions;  ///< world points, or local to the object without useWorldSpace
  bool useWorldSpace = true;
  float startWidth = 0.05f;  ///< metres
  float endWidth = 0.05f;    ///< metres
  Color startColor{1, 1, 1, 1};
  Color endColor{1, 1, 1, 1};
  bool additive = false;

  static void Describe(Schema<LineRenderer>& s);
};

/// A ribbon left behind by its moving object, each point fading out `time` seconds after
/// it was laid: the streak of a bullet.
class TrailRenderer : public Component {
 public:
  struct Point {
    Vector3 position;
    double laidAt;  ///< game time, seconds
  };

  float time = 0.15f;              ///< seconds a point lives, > 0
  float minVertexDistance = 0.1f;  ///< metres the object moves before a new point, > 0
  float startWidth = 0.04f;        ///< metres, at the object
  float endWidth = 0;              ///< metres, at the oldest point
  Color startColor{1, 0.9f, 0.6f, 1};
  Color endColor{1, 0.9f, 0.6f, 0};
  bool additive = true;

  static void Describe(Schema<TrailRenderer>& s);

  /// Newest first.
  auto points() const { return std::ranges::subrange(points_.rbegin(), points_.rend()); }
  void Clear() { points_.clear(); }

  void OnEnable() override;
  void LateTick() override;

  /// Hands the room of `from`'s points, emptied, to `to`: a pooled shot's trail rebuilt as
  /// new lays its points without allocating.
  static void KeepStorage(TrailRenderer& to, TrailRenderer& from) {
    to.points_.swap(from.points_);
    to.points_.clear();
  }

 private:
  // Oldest first: a trail lays points at one end and drops them at the other, and a list
  // that keeps its capacity does that without allocating, where a deque takes and frees
  // blocks as the trail moves on.
  std::vector<Point> points_;
};

}  // namespace rw
