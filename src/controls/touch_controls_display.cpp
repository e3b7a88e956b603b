/*
 * Compares the input mode with the one last shown and, on a change, switches the controls'
 * graphics and the key legend in opposite directions.
 */
#include "controls/touch_controls_display.h"

#include "controls/touchscreen_controller.h"
#include "platform/ui/graphic.h"

namespace rw {

void TouchControlsDisplay::LateTick() {
  const TouchscreenController* mode = controller.get();
  const bool touch = !mode || mode->useTouch;
  // Empty before the first tick, so the starting mode is applied too.
  if (shownTouch_ == touch) return;
  shownTouch_ = touch;
  for (const Ref<SceneObject>& control : touchControls) {
    if (SceneObject* object = control.get()) {
      for (Graphic* graphic : object->GetComponentsInChildren<Graphic>(true))
        graphic->enabled = touch;
    }
  }
  if (SceneObject* legend = keyLegend.get()) legend->SetActive(!touch);
}

}  // namespace rw
