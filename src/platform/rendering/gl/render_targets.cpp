/*
 * Builds the off-screen framebuffers that the scene, shadow and bloom passes draw into and later
 * passes read as textures. Each target keeps its last size and returns early from Ensure while
 * that is unchanged, so calling it every frame costs little. Ensure has to come before binding or
 * reading a target, and a rebuild leaves the default framebuffer bound, so callers bind their
 * target afterwards. Binding also sets the viewport, because the targets differ in size.
 */
#include "platform/rendering/gl/render_targets.h"

#include <stdexcept>
#include <string>

namespace rw::gl {
namespace {

// Tests whichever framebuffer is bound to GL_FRAMEBUFFER, so it has to run after the attachments
// are made and before anything else is bound.
void CheckComplete(const char* what) {
  GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
  if (status != GL_FRAMEBUFFER_COMPLETE) {
    throw std::runtime_error(std::string("the ") + what + " framebuffer is incomplete (status " +
                             std::to_string(status) + ")");
  }
}

Texture MakeTargetTexture(GLint format, GLenum pixelFormat, GLenum type, int width, int height,
                          GLint filter) {
  Texture texture = MakeTexture();
  glBindTexture(GL_TEXTURE_2D, texture.get());
  // A null pointer reserves storage without filling it; the contents are undefined until something
  // is cleared or drawn. Only level 0 exists, so the filter passed in must not be a mipmap one.
  glTexImage2D(GL_TEXTURE_2D, 0, format, width, height, 0, pixelFormat, type, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
  // Clamping makes blur samples beyond the border repeat the edge pixel and not wrap to the
  // opposite side.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  // The texture is still bound on return, which ShadowTarget::Ensure relies on to add its
  // comparison settings.
  return texture;
}

}  // namespace

void SceneTargets::Ensure(int width, int height, int samples) {
  if (width == width_ && height == height_ && samples == samples_) return;
  width_ = width;
  height_ = height;
  samples_ = samples;
  color_ = MakeTargetTexture(GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE, width, height, GL_LINEAR);
  // Nearest, because this depth is read without comparison, and OpenGL ES treats such a texture as
  // incomplete under linear filtering.
  depth_ = MakeTargetTexture(GL_DEPTH_COMPONENT24, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, width,
                             height, GL_NEAREST);
  resolved_ = MakeFramebuffer();
  glBindFramebuffer(GL_FRAMEBUFFER, resolved_.get());
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color_.get(), 0);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, depth_.get(), 0);
  CheckComplete("scene");

  // Cleared even when MSAA is now off: an empty multisampled_ is what tells BindForDrawing and
  // Resolve to use the textures directly.
  multisampled_.Reset();
  multisampledColor_.Reset();
  multisampledDepth_.Reset();
  if (samples > 1) {
    multisampledColor_ = MakeRenderbuffer();
    glBindRenderbuffer(GL_RENDERBUFFER, multisampledColor_.get());
    // The formats match those of the textures above; the depth blit in Resolve fails if they
    // differ, and OpenGL ES asks the same of colour.
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, width, height);
    multisampledDepth_ = MakeRenderbuffer();
    glBindRenderbuffer(GL_RENDERBUFFER, multisampledDepth_.get());
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, width, height);
    multisampled_ = MakeFramebuffer();
    glBindFramebuffer(GL_FRAMEBUFFER, multisampled_.get());
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                              multisampledColor_.get());
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER,
                              multisampledDepth_.get());
    CheckComplete("multisampled scene");
  }
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void SceneTargets::BindForDrawing() const {
  glBindFramebuffer(GL_FRAMEBUFFER, multisampled_ ? multisampled_.get() : resolved_.get());
  glViewport(0, 0, width_, height_);
}

void SceneTargets::Resolve() const {
  // Without MSAA the scene was drawn straight into the textures, so there is nothing to copy.
  if (!multisampled_) return;
  glBindFramebuffer(GL_READ_FRAMEBUFFER, multisampled_.get());
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolved_.get());
  // Source and destination rectangles are equal, as a multisample resolve cannot scale, and a blit
  // that includes depth accepts only GL_NEAREST.
  glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_,
                    GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT, GL_NEAREST);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void ShadowTarget::Ensure(int resolution) {
  if (resolution == resolution_) return;
  resolution_ = resolution;
  depth_ = MakeTargetTexture(GL_DEPTH_COMPONENT24, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, resolution,
                             resolution, GL_LINEAR);
  // Read as a shadow sampler: lookups compare and filter in the texture unit.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  // A lookup passes where the reference depth is at most the stored one: against a stored 0.5, a
  // point at 0.4 is lit and one at 0.6 is in shadow.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  framebuffer_ = MakeFramebuffer();
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_.get());
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, depth_.get(), 0);
  // Depth only: no colour is written.
  GLenum none = GL_NONE;
  // Both settings belong to the bound framebuffer, so once per build is enough. They precede the
  // check because desktop OpenGL 3.3 calls a framebuffer incomplete when its draw or read buffer
  // names an attachment without an image.
  glDrawBuffers(1, &none);
  glReadBuffer(GL_NONE);
  CheckComplete("shadow");
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void ShadowTarget::Bind() const {
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_.get());
  glViewport(0, 0, resolution_, resolution_);
}

void BloomTargets::Ensure(int width, int height) {
  if (width == width_ && height == height_) return;
  width_ = width;
  height_ = height;
  // Two of a kind, since a shader may not sample the texture it is drawing into.
  for (int i = 0; i < 2; ++i) {
    textures_[i] = MakeTargetTexture(GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE, width, height, GL_LINEAR);
    framebuffers_[i] = MakeFramebuffer();
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffers_[i].get());
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, textures_[i].get(),
                           0);
    CheckComplete("bloom");
  }
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// The index must be 0 or 1 and matches that of texture().
void BloomTargets::Bind(int index) const {
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffers_[index].get());
  glViewport(0, 0, width_, height_);
}

}  // namespace rw::gl
