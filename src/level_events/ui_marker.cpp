#include "level_events/ui_marker.h"

#include "platform/rendering.h"
#include "platform/ui.h"

namespace rw {

void UIMarker::OnFirstFrame() {
  rect = GetComponent<RectTransform>();
}

void UIMarker::LateTick() {
  const Transform* followed = target.get();
  RectTransform* own = rect.get();
  const RectTransform* canvas = canvasRect.get();
  const Camera* camera = Camera::main(scene());
  if (!followed || !own || !canvas || !camera) return;
  const Vector3 at = followed->position();
  const Vector3 world{at.x + offset.x, at.y + offset.y, at.z};
  // Points behind the camera are placed like any other: the marker is never hidden.
  const Vector3 screen = camera->WorldToScreenPoint(world);
  Vector2 local{0, 0};
  if (!ScreenPointToLocalPointInRectangle(*canvas, {screen.x, screen.y}, local)) return;
  own->SetLocalPosition(local);
}

}  // namespace rw
