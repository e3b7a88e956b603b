#include <algorithm>

#include "platform/rendering/gl/gl_backend_impl.h"

namespace rw::gl {

void GlBackend::FullscreenTriangle() {
  glBindVertexArray(emptyArray_.get());
  glDrawArrays(GL_TRIANGLES, 0, 3);
  ++draws_.calls;
}

void GlBackend::DrawBloom(const PostProcessProfile::Bloom& bloom) {
  // A quarter-size image: the glow is soft anyway, and phones pay for every blurred pixel.
  bloomTargets_.Ensure(std::max(1, targets_.width() / 4), std::max(1, targets_.height() / 4));
  glActiveTexture(GL_TEXTURE0);

  bloomTargets_.Bind(0);
  prefilter_.Use();
  prefilter_.Set("uSource", 0);
  prefilter_.Set("uThreshold", std::clamp(bloom.threshold, 0.0f, 1.0f));
  prefilter_.Set("uTexel", Vector2{2.0f / targets_.width(), 2.0f / targets_.height()});
  glBindTexture(GL_TEXTURE_2D, targets_.color());
  FullscreenTriangle();

  blur_.Use();
  blur_.Set("uSource", 0);
  const Vector2 texel{1.0f / bloomTargets_.width(), 1.0f / bloomTargets_.height()};
  const float size = std::max(0.0f, bloom.blurSize);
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

void GlBackend::PostProcess(const FrameView* view, int screenWidth, int screenHeight) {
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glDisable(GL_BLEND);
  const PostProcessProfile* profile = view ? view->profile : nullptr;
  const bool bloomOn = profile && profile->bloom.enabled;
  if (bloomOn) DrawBloom(profile->bloom);

  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, screenWidth, screenHeight);
  composite_.Use();
  composite_.Set("uScene", 0);
  composite_.Set("uDepth", 1);
  composite_.Set("uBloom", 2);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, targets_.color());
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, targets_.depth());
  glActiveTexture(GL_TEXTURE2);
  glBindTexture(GL_TEXTURE_2D, bloomOn ? bloomTargets_.texture(0) : white_.get());
  glActiveTexture(GL_TEXTURE0);
  composite_.Set("uSceneTexel", Vector2{1.0f / targets_.width(), 1.0f / targets_.height()});
  composite_.Set("uNear", view ? view->nearClip : 0.1f);
  composite_.Set("uFar", view ? view->farClip : 500.0f);
  composite_.Set("uTime", time_);
  composite_.Set("uBloomOn", bloomOn ? 1 : 0);
  composite_.Set("uAoOn", profile && profile->ambientOcclusion.enabled ? 1 : 0);
  composite_.Set("uGradingOn", profile && profile->colorGrading.enabled ? 1 : 0);
  composite_.Set("uVignetteOn", profile && profile->vignette.enabled ? 1 : 0);
  composite_.Set("uGrainOn", profile && profile->grain.enabled ? 1 : 0);
  if (profile) {
    composite_.Set("uBloomIntensity", std::max(0.0f, profile->bloom.intensity));
    const auto& ao = profile->ambientOcclusion;
    composite_.Set("uAoIntensity", std::clamp(ao.intensity, 0.0f, 1.0f));
    // Metres at one metre's distance to pixels of the render target.
    composite_.Set("uAoRadiusPixels",
                   std::max(0.0f, ao.radius) * view->projection[1][1] * targets_.height() * 0.5f);
    const auto& grading = profile->colorGrading;
    composite_.Set("uExposure", grading.exposure);
    composite_.Set("uContrast", std::max(0.0f, grading.contrast));
    composite_.Set("uSaturation", std::max(0.0f, grading.saturation));
    composite_.Set("uTint", Vector3(grading.tint));
    const auto& vignette = profile->vignette;
    composite_.Set("uVignetteIntensity", std::clamp(vignette.intensity, 0.0f, 1.0f));
    composite_.Set("uVignetteSmoothness", std::clamp(vignette.smoothness, 0.01f, 1.0f));
    composite_.Set("uVignetteColor", Vector3(vignette.color));
    composite_.Set("uGrainIntensity", std::clamp(profile->grain.intensity, 0.0f, 1.0f));
  }
  FullscreenTriangle();
  glBindVertexArray(0);
}

}  // namespace rw::gl
