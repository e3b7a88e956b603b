/*
 * Paints the UI as textured quads over the finished picture, in the order they are given. Quads
 * are gathered in uiVertices_ while texture and clip rectangle stay the same; a change of either,
 * or the end of the pass, sends them out through FlushUi as one draw call. Painting works between
 * BeginUi and the matching EndUi, which may be nested.
 */
#include <algorithm>

#include "platform/rendering/gl/gl_backend_impl.h"

namespace rw::gl {
namespace {

// The sizes are widened before multiplying so that large images cannot overflow int, and the sign
// checks come first so that a negative size is not widened. A 2 by 2 RGBA image needs 16 bytes.
bool Fits(int width, int height, std::size_t bytes, std::size_t channels) {
  return width > 0 && height > 0 &&
         bytes >= static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * channels;
}

}  // namespace

UiPainter::TextureId GlBackend::CreateTexture(int width, int height,
                                              std::span<const std::uint8_t> pixels) {
  // An id of 0 reports that nothing was created; Quad treats it as untextured.
  if (!Fits(width, height, pixels.size(), 4)) return 0;
  TextureId id = nextUiTexture_++;
  uiTextures_.emplace(id, UiTexture{UploadTexture(width, height, pixels.data(), false), false});
  return id;
}

UiPainter::TextureId GlBackend::CreateAlphaTexture(int width, int height,
                                                   std::span<const std::uint8_t> alpha) {
  if (!Fits(width, height, alpha.size(), 1)) return 0;
  TextureId id = nextUiTexture_++;
  uiTextures_.emplace(id, UiTexture{UploadTexture(width, height, alpha.data(), true), true});
  return id;
}

void GlBackend::DestroyTexture(TextureId texture) {
  // Waiting quads refer to the texture by id, so they are drawn while it still exists.
  if (texture == uiBatchTexture_) FlushUi();
  uiTextures_.erase(texture);
}

void GlBackend::BeginUi(int screenWidth, int screenHeight) {
  // Only the outermost call sets up the state; inner ones just count, and their screen size is
  // ignored.
  if (uiDepth_++ > 0) return;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, screenWidth, screenHeight);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  // Alpha gets its own factors so that the target gathers coverage instead of squaring the source
  // alpha.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glEnable(GL_SCISSOR_TEST);
  uiScreen_ = {static_cast<float>(screenWidth), static_cast<float>(screenHeight)};
  uiClipMin_ = {0, 0};
  uiClipMax_ = uiScreen_;
  uiBatchTexture_ = 0;
  uiVertices_.clear();
}

void GlBackend::Quad(Vector2 min, Vector2 max, Vector4 color, TextureId texture, Vector2 uvMin,
                     Vector2 uvMax, Vector2 clipMin, Vector2 clipMax) {
  if (uiDepth_ == 0) return;  // outside a UI pass there is no target to paint into
  clipMin = glm::max(clipMin, Vector2{0, 0});
  clipMax = glm::min(clipMax, uiScreen_);
  if (clipMax.x <= clipMin.x || clipMax.y <= clipMin.y) return;
  if (max.x <= clipMin.x || max.y <= clipMin.y || min.x >= clipMax.x || min.y >= clipMax.y) return;
  // An unknown or destroyed id falls back to a plain coloured quad.
  if (!uiTextures_.contains(texture)) texture = 0;
  // The old quads must go out before the state changes, since FlushUi draws with whatever texture
  // and clip are current.
  if (texture != uiBatchTexture_ || clipMin != uiClipMin_ || clipMax != uiClipMax_) {
    FlushUi();
    uiBatchTexture_ = texture;
    uiClipMin_ = clipMin;
    uiClipMax_ = clipMax;
  }
  // Corners run counter-clockwise from the bottom left; triangles a, b, c and a, c, d share the
  // diagonal.
  UiVertex a{min, uvMin, color}, b{{max.x, min.y}, {uvMax.x, uvMin.y}, color};
  UiVertex c{max, uvMax, color}, d{{min.x, max.y}, {uvMin.x, uvMax.y}, color};
  uiVertices_.insert(uiVertices_.end(), {a, b, c, a, c, d});
}

void GlBackend::EndUi() {
  // An unmatched call does nothing, and a nested one leaves the quads waiting for the outermost.
  if (uiDepth_ == 0 || --uiDepth_ > 0) return;
  FlushUi();
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_BLEND);
  stats_.drawCalls = draws_.calls;
}

void GlBackend::FlushUi() {
  if (uiVertices_.empty()) return;
  ui_.Use();
  ui_.Set("uScreen", uiScreen_);
  ui_.Set("uTexture", 0);
  auto found = uiTextures_.find(uiBatchTexture_);
  const bool textured = found != uiTextures_.end();
  ui_.Set("uAlphaOnly", textured && found->second.alphaOnly ? 1 : 0);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, textured ? found->second.texture.get() : white_.get());
  glScissor(static_cast<GLint>(uiClipMin_.x), static_cast<GLint>(uiClipMin_.y),
            static_cast<GLsizei>(uiClipMax_.x - uiClipMin_.x),
            static_cast<GLsizei>(uiClipMax_.y - uiClipMin_.y));
  glBindVertexArray(uiArray_.get());
  glBindBuffer(GL_ARRAY_BUFFER, uiBuffer_.get());
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(uiVertices_.size() * sizeof(UiVertex)),
               uiVertices_.data(), GL_STREAM_DRAW);
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(uiVertices_.size()));
  ++draws_.calls;
  // Six vertices make a quad, so 12 vertices count as 2.
  stats_.uiQuads += static_cast<int>(uiVertices_.size() / 6);
  glBindVertexArray(0);
  uiVertices_.clear();
}

}  // namespace rw::gl
