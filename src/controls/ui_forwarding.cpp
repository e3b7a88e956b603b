#include "controls/ui_forwarding.h"

#include <algorithm>
#include <vector>

namespace rw {
namespace {

/// Everything one event has reached through forwarding so far: the overlays handing it on
/// and what they handed it to. An overlay beneath an overlay would otherwise hand the same
/// touch back up until the stack ran out, and the elements beneath both would get it twice.
std::vector<const SceneObject*>& Reached() {
  static std::vector<const SceneObject*> reached;
  return reached;
}

bool WasReached(const SceneObject& object) {
  const auto& reached = Reached();
  return std::find(reached.begin(), reached.end(), &object) != reached.end();
}

/// The outermost forwarding call starts the record and ends it.
class Forwarding {
 public:
  explicit Forwarding(const SceneObject& overlay) : outermost_(Reached().empty()) {
    if (!WasReached(overlay)) Reached().push_back(&overlay);
  }
  ~Forwarding() {
    if (outermost_) Reached().clear();
  }
  Forwarding(const Forwarding&) = delete;
  Forwarding& operator=(const Forwarding&) = delete;

 private:
  bool outermost_;
};

}  // namespace

void ForwardBeneath(SceneObject& overlay, PointerEventKind kind, const PointerEvent& event,
                    std::string_view redirectTag, SceneObject* redirectTarget) {
  const Forwarding forwarding(overlay);
  for (const RaycastResult& hit : HitsUnder(overlay.scene(), event.position)) {
    if (hit.object == &overlay) continue;
    SceneObject* target = hit.object->CompareTag(redirectTag) ? redirectTarget : hit.object;
    if (!target || WasReached(*target)) continue;
    Reached().push_back(target);
    PointerEvent copy = event;
    Execute(*target, kind, copy);
  }
}

}  // namespace rw
