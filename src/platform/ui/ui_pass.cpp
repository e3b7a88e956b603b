#include "platform/ui/ui_pass.h"

#include "platform/scene.h"
#include "platform/ui/font_atlas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/ui_paint.h"
#include "platform/ui/ui_tree.h"

namespace rw {

UiPass::UiPass(const Scene& scene, std::string fontPath)
    : scene_(scene), fontPath_(std::move(fontPath)) {}

UiPass::~UiPass() = default;

FontAtlas* UiPass::Font(UiPainter& painter) {
  if (!fontTried_) {
    fontTried_ = true;
    font_ = FontAtlas::Load(fontPath_, painter);
  }
  return font_.get();
}

void UiPass::Paint(UiPainter& painter, int screenWidth, int screenHeight) {
  UiPaint paint(
      painter, [&] { return Font(painter); }, Vector2(float(screenWidth), float(screenHeight)));
  for (const Graphic* graphic : GraphicsInDrawOrder(scene_)) graphic->Paint(paint);
}

}  // namespace rw
