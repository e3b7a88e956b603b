#pragma once

#include <memory>
#include <string>

#include "platform/ui/ui_painter.h"

namespace rw {

class FontAtlas;
class Scene;

/// Draws every canvas of a scene through a painter, after the 3D view of a frame. It owns
/// the glyph atlas, which it bakes on first use from the font file.
class UiPass {
 public:
  explicit UiPass(UiPainter& painter, std::string fontPath = ROTWALKER_FONT_PATH);
  ~UiPass();
  UiPass(const UiPass&) = delete;
  UiPass& operator=(const UiPass&) = delete;

  void Paint(const Scene& scene);

 private:
  UiPainter& painter_;
  std::string fontPath_;
  std::unique_ptr<FontAtlas> font_;
  bool fontTried_ = false;
};

/// A painter that draws nothing, for headless runs; textures get ids all the same.
class NullUiPainter final : public UiPainter {
 public:
  TextureId CreateTexture(int, int, std::span<const std::uint8_t>) override { return ++last_; }
  TextureId CreateAlphaTexture(int, int, std::span<const std::uint8_t>) override { return ++last_; }
  void DestroyTexture(TextureId) override {}
  void BeginUi(int, int) override {}
  void Quad(Vector2, Vector2, Vector4, TextureId, Vector2, Vector2, Vector2, Vector2) override {}
  void EndUi() override {}

 private:
  TextureId last_ = 0;
};

}  // namespace rw
