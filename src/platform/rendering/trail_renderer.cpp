#include "platform/rendering/line_renderer.h"
#include "platform/scene.h"

namespace rw {

void TrailRenderer::OnEnable() {
  points_.clear();
  points_.push_front({transform().position(), scene().time().time});
}

void TrailRenderer::LateTick() {
  const double now = scene().time().time;
  while (!points_.empty() && now - points_.back().laidAt > time) points_.pop_back();
  Vector3 position = transform().position();
  if (points_.empty() || glm::distance(points_.front().position, position) >= minVertexDistance) {
    points_.push_front({position, now});
  }
}

}  // namespace rw
