/*
 * Paints a scene's graphics in draw order and keeps the textures they need between frames. The
 * first Paint fixes the painter; the font and images are then uploaded to it on first use. Each
 * Paint starts by dropping textures whose images are gone, and the destructor gives back the rest.
 */
#include "platform/ui/ui_pass.h"

#include "platform/scene.h"
#include "platform/ui/font_atlas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/ui_tree.h"

namespace rw {

UiPass::UiPass(const Scene& scene, std::string fontPath)
    : scene_(scene), fontPath_(std::move(fontPath)) {}

UiPass::~UiPass() {
  // The atlas was loaded through the painter, so it goes while the painter still exists.
  font_.reset();
  if (!painter_) return;
  for (const auto& [image, uploaded] : textures_) {
    if (uploaded.texture) painter_->DestroyTexture(uploaded.texture);
  }
}

FontAtlas* UiPass::Font() {
  if (!fontTried_ && painter_) {
    // Set before loading, so a font that fails to load is not tried again every frame.
    fontTried_ = true;
    font_ = FontAtlas::Load(fontPath_, *painter_);
  }
  return font_.get();
}

UiPainter::TextureId UiPass::TextureOf(const std::shared_ptr<const Texture>& image) {
  if (!image || !painter_) return 0;
  auto found = textures_.find(image.get());
  // A new image may sit at the address of one that is gone.
  if (found != textures_.end() && found->second.image.lock() == image) {
    return found->second.texture;
  }
  // The entry belongs to a dead image whose address was reused; its texture must be destroyed here
  // or its id would be lost.
  if (found != textures_.end()) {
    if (found->second.texture) painter_->DestroyTexture(found->second.texture);
    textures_.erase(found);
  }
  const bool wellFormed = image->width > 0 && image->height > 0 &&
                          image->rgba.size() == std::size_t(image->width) * image->height * 4;
  const UiPainter::TextureId texture =
      wellFormed ? painter_->CreateTexture(image->width, image->height, image->rgba) : 0;
  // A malformed image is remembered too, with 0, so it is checked once. The entry holds a weak
  // pointer and does not keep the image alive.
  textures_[image.get()] = {image, texture};
  return texture;
}

void UiPass::ReleaseUnused() {
  for (auto it = textures_.begin(); it != textures_.end();) {
    if (!it->second.image.expired()) {
      ++it;
      continue;
    }
    if (it->second.texture) painter_->DestroyTexture(it->second.texture);
    it = textures_.erase(it);
  }
}

void UiPass::Paint(UiPainter& painter, int screenWidth, int screenHeight) {
  // Texture ids mean something only to the painter that made them, so the first one is kept for
  // later frames.
  if (!painter_) painter_ = &painter;
  ReleaseUnused();
  UiPaint paint(*painter_, *this, Vector2(float(screenWidth), float(screenHeight)));
  for (const Graphic* graphic : GraphicsInDrawOrder(scene_)) graphic->Paint(paint);
}

}  // namespace rw
