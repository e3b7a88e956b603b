#pragma once

#include <map>
#include <memory>
#include <string>

#include "platform/rendering/renderer.h"
#include "platform/ui/ui_paint.h"
#include "platform/ui/ui_painter.h"

namespace rw {

class FontAtlas;
class Scene;

/// Draws every canvas of a scene as an overlay of the renderer's frame
/// (`Renderer::Of(scene).AddOverlay(pass)`). The glyph atlas and the images' textures live
/// in the painter it draws with, so a pass keeps to one painter and goes before it does.
class UiPass final : public ScreenOverlay, private UiPaintResources {
 public:
  explicit UiPass(const Scene& scene, std::string fontPath = ROTWALKER_FONT_PATH);
  ~UiPass() override;
  UiPass(const UiPass&) = delete;
  UiPass& operator=(const UiPass&) = delete;

  /// Lays out against the UI's screen size (the scene's Input) and paints in pixels,
  /// inside the renderer's BeginUi/EndUi.
  void Paint(UiPainter& painter, int screenWidth, int screenHeight) override;

 private:
  struct Uploaded {
    std::weak_ptr<const Texture> image;
    UiPainter::TextureId texture = 0;
  };

  FontAtlas* Font() override;
  UiPainter::TextureId TextureOf(const std::shared_ptr<const Texture>& image) override;
  /// Lets go of the textures of images nobody holds any more.
  void ReleaseUnused();

  const Scene& scene_;
  std::string fontPath_;
  UiPainter* painter_ = nullptr;
  std::unique_ptr<FontAtlas> font_;
  bool fontTried_ = false;
  std::map<const Texture*, Uploaded> textures_;
};

}  // namespace rw
