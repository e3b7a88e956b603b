#pragma once

#include <optional>
#include <vector>

#include "platform/scene.h"

namespace rw {

template <class T>
class Schema;
class TouchscreenController;

/// Shows the touch controls only in touch mode. In keyboard-and-mouse mode they are neither
/// drawn nor hit (their components keep working: the fire stick still reads the mouse
/// buttons), and the key legend shows in their place.
class TouchControlsDisplay : public Component {
 public:
  Ref<TouchscreenController> controller;  ///< whose mode is shown; none: always touch
  std::vector<Ref<SceneObject>> touchControls;
  Ref<SceneObject> keyLegend;

  static void Describe(Schema<TouchControlsDisplay>& s);

  // Late, so a T pressed this frame shows at once.
  void LateTick() override;

 private:
  std::optional<bool> shownTouch_;
};

}  // namespace rw
