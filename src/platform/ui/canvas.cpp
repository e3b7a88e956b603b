/*
 * Lists enabled canvases with the scene's LiveCanvases and works out how many screen pixels a UI
 * unit takes.
 */
#include "platform/ui/canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/input.h"
#include "platform/scene.h"
#include "platform/ui/ui_tree.h"

namespace rw {

Vector2 UiScreenSize(const Scene& scene) {
  if (const Input* input = Input::Of(scene)) return input->screenSize();
  return Input::kDefaultScreenSize;
}

void Canvas::OnEnable() {
  LiveCanvases::Of(scene()).Add(*this);
}

void Canvas::OnDisable() {
  if (auto* live = scene().FindSystem<LiveCanvases>()) live->Remove(*this);
}

Vector2 Canvas::screenSize() const {
  return UiScreenSize(scene());
}

float Canvas::scaleFactor(Vector2 screen) const {
  // The divisions and logarithms below need positive sizes.
  if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screen.x <= 0 || screen.y <= 0) {
    return 1.0f;
  }
  // Blending the logarithms keeps a 2x wider screen and a 2x taller one symmetric.
  const float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
  // With a 1920x1080 reference, a 3840x1080 screen gives logarithms 1 and 0; a match of 0.5 blends
  // them to 0.5, a factor of about 1.41.
  const float widthLog = std::log2(screen.x / referenceResolution.x);
  const float heightLog = std::log2(screen.y / referenceResolution.y);
  return std::exp2(widthLog + (heightLog - widthLog) * match);
}

}  // namespace rw
