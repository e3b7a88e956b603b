/*
 * Sets up the OpenGL backend and runs a frame from start to finish. Construction checks the
 * context version, builds the shaders and lays out the effect and UI vertex arrays. A frame then
 * draws its views one after another into the off-screen scene targets, resolves them and passes
 * the result to the screen effects. The first view alone renders the shadow map, and later views
 * reuse its light matrix. All of it needs a current OpenGL context, as do the size query and the
 * pixel read-back at the end.
 */
#include "platform/rendering/gl/gl_api.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "platform/rendering/gl/gl_backend_impl.h"
#include "platform/rendering/gl/shader_sources.h"
#include "platform/rendering/gl_backend.h"

namespace rw {
namespace gl {
namespace {

// Splits the two-digit version for the message: a context reporting 21 against a required 33
// throws "OpenGL 3.3 is needed, the context offers 2.1".
void RequireContext() {
  const int version = ContextVersion();
  if (version < kRequiredVersion) {
    throw std::runtime_error("OpenGL " + std::to_string(kRequiredVersion / 10) + "." +
                             std::to_string(kRequiredVersion % 10) +
                             " is needed, the context offers " + std::to_string(version / 10) +
                             "." + std::to_string(version % 10));
  }
}

template <class Vertex>
void DescribeVertex(VertexArray& array, Buffer& buffer, int positionSize) {
  // The vertex array records which buffer is bound at each glVertexAttribPointer call, so the
  // buffer must be bound first. Refilling that buffer later needs no new description.
  glBindVertexArray(array.get());
  glBindBuffer(GL_ARRAY_BUFFER, buffer.get());
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, positionSize, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                        reinterpret_cast<const void*>(offsetof(Vertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                        reinterpret_cast<const void*>(offsetof(Vertex, uv)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                        reinterpret_cast<const void*>(offsetof(Vertex, color)));
  glBindVertexArray(0);
}

}  // namespace

// lit_ is the first member declared, so the comma expression in its first element checks the
// context before any shader is built; a GL member declared ahead of it would escape the check. An
// index into lit_ equals the SHADOW_MODE it was compiled with.
GlBackend::GlBackend()
    : lit_{ShaderProgram((RequireContext(), "lit"), shaders::kLitVertex, shaders::kLitFragment,
                         "#define SHADOW_MODE 0\n"),
           ShaderProgram("lit", shaders::kLitVertex, shaders::kLitFragment,
                         "#define SHADOW_MODE 1\n"),
           ShaderProgram("lit", shaders::kLitVertex, shaders::kLitFragment,
                         "#define SHADOW_MODE 2\n")},
      sky_("sky", shaders::kSkyVertex, shaders::kSkyFragment),
      shadow_("shadow", shaders::kShadowVertex, shaders::kShadowFragment),
      effect_("effect", shaders::kEffectVertex, shaders::kEffectFragment),
      prefilter_("bloom prefilter", shaders::kFullscreenVertex, shaders::kBloomPrefilterFragment),
      blur_("blur", shaders::kFullscreenVertex, shaders::kBlurFragment),
      ui_("ui", shaders::kUiVertex, shaders::kUiFragment),
      instanceBuffer_(MakeBuffer()),
      effectArray_(MakeVertexArray()),
      effectBuffer_(MakeBuffer()),
      emptyArray_(MakeVertexArray()),
      uiArray_(MakeVertexArray()),
      uiBuffer_(MakeBuffer()) {
  const std::uint8_t white[4] = {255, 255, 255, 255};
  white_ = UploadTexture(1, 1, white, false);
  DescribeVertex<EffectVertex>(effectArray_, effectBuffer_, 3);
  DescribeVertex<UiVertex>(uiArray_, uiBuffer_, 2);
  // The world frame looks along +z and the view flips it, so outward faces wind clockwise
  // on screen.
  glFrontFace(GL_CW);
}

void GlBackend::DrawFrame(const Frame& frame, const QualityLevel& quality, int screenWidth,
                          int screenHeight) {
  draws_ = {};
  stats_ = {};
  // Advances by a fixed step per call and not by a clock: 60 frames make one second, however long
  // they took.
  time_ += 1.0f / 60.0f;
  meshes_.Sweep();
  textures_.Sweep();

  // Example: a 1920 x 1080 screen at scale 0.5 renders at 960 x 540. The lower bound of 1 keeps
  // the textures valid for a 0 x 0 screen.
  const float scale = std::clamp(quality.renderScale, 0.1f, 1.0f);
  const int width = std::max(1, static_cast<int>(std::lround(screenWidth * scale)));
  const int height = std::max(1, static_cast<int>(std::lround(screenHeight * scale)));
  targets_.Ensure(width, height, std::clamp(quality.msaaSamples, 1, 4));

  // The lit shader's shadow sampler needs a depth map even in a frame without shadows.
  if (shadowTarget_.resolution() == 0) shadowTarget_.Ensure(1);

  // One set of screen effects covers the whole frame: that of the first view with a profile, or
  // none when this stays null.
  const FrameView* graded = nullptr;
  std::optional<Matrix4> lightViewProjection;
  for (std::size_t i = 0; i < frame.views.size(); ++i) {
    const FrameView& view = frame.views[i];
    if (!graded && view.profile) graded = &view;
    // Comes before BindForDrawing, because the shadow target has its own framebuffer and viewport.
    if (i == 0) lightViewProjection = DrawShadowMap(frame, view, quality);
    targets_.BindForDrawing();
    // glClear skips the depth buffer while depth writes are masked off.
    glDepthMask(GL_TRUE);
    // A later view without clearColor clears only depth, so it draws on top of the picture the
    // earlier views left.
    if (i == 0 || view.clearColor) {
      glClearColor(view.background.r, view.background.g, view.background.b, 1);
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    } else {
      glClear(GL_DEPTH_BUFFER_BIT);
    }
    DrawMeshes(frame, view, quality, lightViewProjection.value_or(Matrix4(1)),
               lightViewProjection.has_value());
    DrawEffects(frame, view);
  }
  // With no view nothing has cleared the targets, and the previous frame's picture would show
  // again.
  if (frame.views.empty()) {
    targets_.BindForDrawing();
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }
  targets_.Resolve();
  PostProcess(graded, screenWidth, screenHeight);
  // Counts the meshes handed in, drawn or not; the draw calls are read after PostProcess so that
  // its full-screen triangles are included.
  stats_.meshInstances = static_cast<int>(frame.meshes.size());
  stats_.drawCalls = draws_.calls;
}

}  // namespace gl

std::unique_ptr<RenderBackend> MakeGlBackend() {
  return std::make_unique<gl::GlBackend>();
}

std::pair<int, int> LargestDrawableSize() {
  GLint texture = 0, renderbuffer = 0;
  GLint viewport[2] = {0, 0};
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &texture);
  glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &renderbuffer);
  glGetIntegerv(GL_MAX_VIEWPORT_DIMS, viewport);
  // The scene lives in textures and renderbuffers, so the smaller limit rules: 16384 and 8192 with
  // a larger viewport give 8192 x 8192.
  const int side = std::min(texture, renderbuffer);
  return {std::min(side, viewport[0]), std::min(side, viewport[1])};
}

std::vector<std::uint8_t> ReadScreenPixels(int width, int height) {
  // Widening before multiplying keeps the product out of int. Four bytes a pixel make 24 for a 2 x
  // 3 image, and OpenGL returns the bottom row first.
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * height * 4);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  return pixels;
}

}  // namespace rw
