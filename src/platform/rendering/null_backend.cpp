/*
 * Stands in for a drawing backend: it hands out texture ids, records UI quads and works out frame
 * statistics by counting. Quads stay recorded after EndUi until the next outermost BeginUi.
 * DrawFrame resets every statistic, the UI quad count included, but leaves the quad list alone.
 */
#include <algorithm>
#include <set>
#include <tuple>

#include "platform/rendering/renderer.h"

namespace rw {

UiPainter::TextureId NullBackend::CreateTexture(int, int, std::span<const std::uint8_t>) {
  liveTextures_.push_back(nextTexture_);
  return nextTexture_++;
}

UiPainter::TextureId NullBackend::CreateAlphaTexture(int width, int height,
                                                     std::span<const std::uint8_t> alpha) {
  // The pixels are ignored, so one byte per pixel passes as well as four.
  return CreateTexture(width, height, alpha);
}

void NullBackend::DestroyTexture(TextureId texture) {
  std::erase(liveTextures_, texture);
}

void NullBackend::BeginUi(int, int) {
  // Only the outermost call clears; a nested one adds to the quads already recorded.
  if (uiDepth_++ > 0) return;
  uiQuads_.clear();
  stats_.uiQuads = 0;
}

void NullBackend::Quad(Vector2 min, Vector2 max, Vector4 color, TextureId texture, Vector2, Vector2,
                       Vector2, Vector2) {
  uiQuads_.push_back({min, max, color, texture});
  ++stats_.uiQuads;
}

void NullBackend::EndUi() {
  // A surplus EndUi leaves the depth at zero, so the next BeginUi still clears.
  if (uiDepth_ > 0) --uiDepth_;
}

void NullBackend::DrawFrame(const Frame& frame, const QualityLevel& quality, int, int) {
  // Counts batches the way the GL backend forms them: one instanced draw per mesh and
  // texture in each view, and again for the shadow map.
  std::set<std::tuple<const Mesh*, const Texture*, bool>> batches;
  int triangles = 0;
  for (const MeshDraw& draw : frame.meshes) {
    batches.insert({draw.mesh.get(), draw.material->texture.get(), draw.material->color.a < 1});
    triangles += static_cast<int>(draw.range.indexCount / 3);
  }
  const int views = static_cast<int>(frame.views.size());
  const bool shadows = quality.shadows && !frame.lights.empty() &&
                       frame.lights.front().type == LightType::Directional &&
                       frame.lights.front().shadows;
  stats_ = {};
  // Two views of three batches with shadows and sprites but no ribbons: 2 * 3 + 3 + 2 * 1 = 11.
  stats_.drawCalls = views * static_cast<int>(batches.size()) +
                     (shadows ? static_cast<int>(batches.size()) : 0) +
                     views * ((frame.sprites.empty() ? 0 : 1) + (frame.ribbons.empty() ? 0 : 1));
  stats_.meshInstances = static_cast<int>(frame.meshes.size());
  stats_.triangles = triangles * std::max(1, views);
}

}  // namespace rw
