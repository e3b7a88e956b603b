#pragma once

#include <string_view>

#include "platform/scene.h"
#include "platform/ui/event_system.h"

namespace rw {

/// Hands a pointer event on to the UI elements beneath an overlay: every element under the
/// event's position, front to back, except the overlay's own object. A hit tagged
/// `redirectTag` sends the event to `redirectTarget` instead (when it is set), so a stick
/// whose hit area is a separate element still gets it. Each element gets an event once:
/// an overlay beneath an overlay hands it on too, but never back to one already reached.
void ForwardBeneath(SceneObject& overlay, PointerEventKind kind, const PointerEvent& event,
                    std::string_view redirectTag, SceneObject* redirectTarget);

}  // namespace rw
