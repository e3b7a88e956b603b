/*
 * Keeps points oldest first: LateTick drops the expired ones from the front, then appends the
 * current position once it is minVertexDistance from the last, and OnEnable starts over.
 */
#include "platform/rendering/line_renderer.h"

#include <algorithm>

#include "platform/scene.h"

namespace rw {

void TrailRenderer::OnEnable() {
  points_.clear();
  points_.push_back({transform().position(), scene().time().time});
}

void TrailRenderer::LateTick() {
  const double now = scene().time().time;
  const auto fresh = std::find_if(points_.begin(), points_.end(),
                                  [&](const Point& point) { return now - point.laidAt <= time; });
  // When no point is fresh, find_if returns end() and the whole trail goes.
  points_.erase(points_.begin(), fresh);
  Vector3 position = transform().position();
  if (points_.empty() || glm::distance(points_.back().position, position) >= minVertexDistance) {
    points_.push_back({position, now});
  }
}

}  // namespace rw
