#include "platform/ui/ui_pass.h"

#include <cmath>

#include "platform/scene.h"
#include "platform/ui/canvas.h"
#include "platform/ui/font_atlas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/ui_paint.h"
#include "platform/ui/ui_tree.h"

namespace rw {

UiPass::UiPass(UiPainter& painter, std::string fontPath)
    : painter_(painter), fontPath_(std::move(fontPath)) {}

UiPass::~UiPass() = default;

void UiPass::Paint(const Scene& scene) {
  if (!fontTried_) {
    fontTried_ = true;
    font_ = FontAtlas::Load(fontPath_, painter_);
  }
  const Vector2 screen = UiScreenSize(scene);
  painter_.BeginUi(static_cast<int>(std::lround(screen.x)),
                   static_cast<int>(std::lround(screen.y)));
  UiPaint paint(painter_, font_.get(), screen);
  for (const Graphic* graphic : GraphicsInDrawOrder(scene)) graphic->Paint(paint);
  painter_.EndUi();
}

}  // namespace rw
