#pragma once

#include <memory>
#include <string>

#include "platform/rendering/renderer.h"
#include "platform/ui/ui_painter.h"

namespace rw {

class FontAtlas;
class Scene;

/// Draws every canvas of a scene as an overlay of the renderer's frame
/// (`RendererOf(scene).AddOverlay(pass)`). It bakes the glyph atlas into the first
/// painter it is given when text is first drawn, so it must go before that painter does.
class UiPass final : public ScreenOverlay {
 public:
  explicit UiPass(const Scene& scene, std::string fontPath = ROTWALKER_FONT_PATH);
  ~UiPass() override;
  UiPass(const UiPass&) = delete;
  UiPass& operator=(const UiPass&) = delete;

  /// Lays out against the UI's screen size (the scene's Input) and paints in pixels,
  /// inside the renderer's BeginUi/EndUi.
  void Paint(UiPainter& painter, int screenWidth, int screenHeight) override;

 private:
  FontAtlas* Font(UiPainter& painter);

  const Scene& scene_;
  std::string fontPath_;
  std::unique_ptr<FontAtlas> font_;
  bool fontTried_ = false;
};

}  // namespace rw
