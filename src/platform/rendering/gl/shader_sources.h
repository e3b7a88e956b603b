#pragma once

// GLSL bodies without a version line (see ShaderProgram). Kept to what GLSL ES 3.00 also
// accepts: explicit attribute locations, texture(), no double precision, no geometry stages.

namespace rw::gl::shaders {

extern const char* const kLitVertex;
extern const char* const kLitFragment;
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;
extern const char* const kShadowVertex;
extern const char* const kShadowFragment;
extern const char* const kEffectVertex;
extern const char* const kEffectFragment;
extern const char* const kFullscreenVertex;
extern const char* const kBloomPrefilterFragment;
extern const char* const kBlurFragment;
extern const char* const kCompositeFragment;
extern const char* const kUiVertex;
extern const char* const kUiFragment;

inline constexpr int kMaxPointLights = 8;

}  // namespace rw::gl::shaders
