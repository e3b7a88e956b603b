#include "level_events/look_at.h"

#include <glm/geometric.hpp>

#include "common/presentation.h"
#include "platform/schema.h"
#include "platform/ui.h"

namespace rw {

void LookAt::OnFirstFrame() {
  if (SceneObject* found = scene().FindWithTag("Player")) player = &found->transform;
  StartRepeating("getDistance", &LookAt::getDistance, 0, kPeriod);
}

void LookAt::getDistance() {
  const Transform* from = player.get();
  if (!from) return;
  const Transform* point = distance.get();
  if (!point) {
    contentErrors_.Report(*this, "LookAt", "distance", "names no objective point");
    return;
  }
  const Vector3 toPoint = point->position() - from->position();
  const float metres = glm::length(toPoint);
  const float angle = Angle(toPoint, from->forward());
  const auto limit = static_cast<float>(disableDist);
  // On the exact bounds the image keeps whatever it showed.
  if (angle > kFacingAngle || metres > limit) {
    Show(image, false);
  } else if (angle < kFacingAngle && metres < limit) {
    Show(image, true);
  }
  if (survivalClear) {
    ShowText(distText, "Clear Rubble");
  } else {
    ShowText(distText, WithNumber("", static_cast<long long>(metres)) + "m");
  }
}

void LookAt::CheckContent(const LookAt& prompt, ContentFindings& findings) {
  // The point is set where a prompt is placed; a prompt template leaves it open.
  if (!prompt.image) findings.Report(prompt, "image", "names no prompt image");
}

}  // namespace rw
