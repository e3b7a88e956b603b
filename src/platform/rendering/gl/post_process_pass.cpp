/*
 * Turns the resolved scene textures into the final picture on the default framebuffer. When the
 * profile asks for bloom, a reduced copy of the scene is prefiltered and blurred back and forth
 * between two small targets. A composite shader, compiled for the exact set of enabled effects,
 * then combines scene colour, depth and bloom in one full-screen draw. SceneTargets::Resolve must
 * have run before, since the colour and depth textures are read here.
 */
#include <algorithm>
#include <string>

#include "platform/rendering/gl/gl_backend_impl.h"
#include "platform/rendering/gl/shader_sources.h"

namespace rw::gl {

// Desktop core OpenGL refuses to draw without a vertex array bound, even when no attribute is
// read. The array stays bound afterwards; PostProcess releases it at the end.
void GlBackend::FullscreenTriangle() {
  glBindVertexArray(emptyArray_.get());
  glDrawArrays(GL_TRIANGLES, 0, 3);
  ++draws_.calls;
}

void GlBackend::DrawBloom(const PostProcessProfile::Bloom& bloom) {
  // A quarter-size image: the glow is soft anyway, and phones pay for every blurred pixel.
  bloomTargets_.Ensure(std::max(1, targets_.width() / 4), std::max(1, targets_.height() / 4));
  // uSource reads unit 0, so every glBindTexture below has to land there.
  glActiveTexture(GL_TEXTURE0);

  bloomTargets_.Bind(0);
  prefilter_.Use();
  prefilter_.Set("uSource", 0);
  prefilter_.Set("uThreshold", std::clamp(bloom.threshold, 0.0f, 1.0f));
  // Two scene texels, which is half a bloom texel: a 1920-wide scene gives a 480-wide bloom image,
  // each of its texels spanning four of the scene's.
  prefilter_.Set("uTexel", Vector2{2.0f / targets_.width(), 2.0f / targets_.height()});
  glBindTexture(GL_TEXTURE_2D, targets_.color());
  FullscreenTriangle();

  blur_.Use();
  blur_.Set("uSource", 0);
  const Vector2 texel{1.0f / bloomTargets_.width(), 1.0f / bloomTargets_.height()};
  const float size = std::max(0.0f, bloom.blurSize);
  // Each round blurs horizontally from target 0 into 1, then vertically back into 0, so no pass
  // reads the texture it writes and the result always ends in target 0, where PostProcess picks it
  // up. With a blurSize of 2 the spreads are 2, 3, 4 and so on; an iteration count of 0 still runs
  // one round.
  for (int i = 0; i < std::clamp(bloom.iterations, 1, 8); ++i) {
    // Each pass spreads a little wider, so a few passes reach far.
    float spread = size * (1.0f + 0.5f * static_cast<float>(i));
    bloomTargets_.Bind(1);
    blur_.Set("uStep", Vector2{texel.x * spread, 0});
    glBindTexture(GL_TEXTURE_2D, bloomTargets_.texture(0));
    FullscreenTriangle();
    bloomTargets_.Bind(0);
    blur_.Set("uStep", Vector2{0, texel.y * spread});
    glBindTexture(GL_TEXTURE_2D, bloomTargets_.texture(1));
    FullscreenTriangle();
  }
}

ShaderProgram& GlBackend::Composite(unsigned effects) {
  // The effect bits are the index: bloom with vignette is 1 + 8, slot 9. Five bits fill the 32
  // slots exactly, so a sixth effect needs a larger array, or at() throws.
  std::unique_ptr<ShaderProgram>& program = composites_.at(effects);
  if (!program) {
    // Every name is defined, as 1 or 0, so the shader source can test each one by value.
    const auto define = [&](const char* name, unsigned effect) {
      return std::string("#define ") + name + ((effects & effect) ? " 1\n" : " 0\n");
    };
    const std::string defines = define("BLOOM", kBloom) + define("AO", kAmbientOcclusion) +
                                define("GRADING", kGrading) + define("VIGNETTE", kVignette) +
                                define("GRAIN", kGrain);
    program = std::make_unique<ShaderProgram>("composite", shaders::kFullscreenVertex,
                                              shaders::kCompositeFragment, defines);
  }
  return *program;
}

// A null view means no view had a profile; the composite then runs with no effects and only
// carries the scene to the screen.
void GlBackend::PostProcess(const FrameView* view, int screenWidth, int screenHeight) {
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glDisable(GL_BLEND);
  const PostProcessProfile* profile = view ? view->profile : nullptr;
  const bool bloomOn = profile && profile->bloom.enabled;
  if (bloomOn) DrawBloom(profile->bloom);

  // From here on drawing is at screen size; the scene texture's linear filter stretches a smaller
  // render to fit.
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, screenWidth, screenHeight);
  unsigned effects = 0;
  if (bloomOn) effects |= kBloom;
  if (profile && profile->ambientOcclusion.enabled) effects |= kAmbientOcclusion;
  if (profile && profile->colorGrading.enabled) effects |= kGrading;
  if (profile && profile->vignette.enabled) effects |= kVignette;
  if (profile && profile->grain.enabled) effects |= kGrain;
  ShaderProgram& composite = Composite(effects);
  composite.Use();
  composite.Set("uScene", 0);
  composite.Set("uDepth", 1);
  composite.Set("uBloom", 2);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, targets_.color());
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, targets_.depth());
  glActiveTexture(GL_TEXTURE2);
  // Before the first bloom frame the bloom texture's name is still 0, so the white texel stands in
  // to keep unit 2 filled.
  glBindTexture(GL_TEXTURE_2D, bloomOn ? bloomTargets_.texture(0) : white_.get());
  // Later texture binds and uploads act on the active unit, so it goes back to 0.
  glActiveTexture(GL_TEXTURE0);
  composite.Set("uSceneTexel", Vector2{1.0f / targets_.width(), 1.0f / targets_.height()});
  composite.Set("uNear", view ? view->nearClip : 0.1f);
  composite.Set("uFar", view ? view->farClip : 500.0f);
  composite.Set("uTime", time_);
  // A profile is only ever taken from a view, so view is not null in here. Without one these
  // uniforms stay unset, as no effect is compiled in.
  if (profile) {
    composite.Set("uBloomIntensity", std::max(0.0f, profile->bloom.intensity));
    // Example: a radius of 0.5, a projection[1][1] of 1.5 and a 1080-pixel-high target give 0.5 *
    // 1.5 * 1080 * 0.5 = 405 pixels.
    const auto& ao = profile->ambientOcclusion;
    composite.Set("uAoIntensity", std::clamp(ao.intensity, 0.0f, 1.0f));
    // Metres at one metre's distance to pixels of the render target.
    composite.Set("uAoRadiusPixels",
                  std::max(0.0f, ao.radius) * view->projection[1][1] * targets_.height() * 0.5f);
    const auto& grading = profile->colorGrading;
    composite.Set("uExposure", grading.exposure);
    composite.Set("uContrast", std::max(0.0f, grading.contrast));
    composite.Set("uSaturation", std::max(0.0f, grading.saturation));
    composite.Set("uTint", Vector3(grading.tint));
    const auto& vignette = profile->vignette;
    composite.Set("uVignetteIntensity", std::clamp(vignette.intensity, 0.0f, 1.0f));
    composite.Set("uVignetteSmoothness", std::clamp(vignette.smoothness, 0.01f, 1.0f));
    composite.Set("uVignetteColor", Vector3(vignette.color));
    composite.Set("uGrainIntensity", std::clamp(profile->grain.intensity, 0.0f, 1.0f));
  }
  FullscreenTriangle();
  glBindVertexArray(0);
}

}  // namespace rw::gl
