#include "controls/ui_forwarding.h"

namespace rw {

void ForwardBeneath(SceneObject& overlay, PointerEventKind kind, const PointerEvent& event,
                    std::string_view redirectTag, SceneObject* redirectTarget) {
  for (const RaycastResult& hit : HitsUnder(overlay.scene(), event.position)) {
    if (hit.object == &overlay) continue;
    SceneObject* target = hit.object->CompareTag(redirectTag) ? redirectTarget : hit.object;
    if (!target) continue;
    PointerEvent copy = event;
    Execute(*target, kind, copy);
  }
}

}  // namespace rw
