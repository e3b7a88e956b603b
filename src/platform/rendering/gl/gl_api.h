#pragma once

// The OpenGL entry points: desktop OpenGL 3.3 core through libepoxy, or OpenGL ES 3.0
// (WebGL 2) in the browser, whose headers declare the same names.

#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif

namespace rw::gl {

/// The context's version as major * 10 + minor; a browser's WebGL 2 is OpenGL ES 3.0.
inline int ContextVersion() {
#ifdef __EMSCRIPTEN__
  return 30;
#else
  return epoxy_gl_version();
#endif
}

/// The first line of every shader: the shaders are written to compile as both. OpenGL ES
/// also wants a precision for shadow samplers, which have no default there.
inline constexpr const char* kShaderVersionLine =
#ifdef __EMSCRIPTEN__
    "#version 300 es\nprecision highp sampler2DShadow;\n";
#else
    "#version 330 core\n";
#endif

/// The lowest context version the backend draws with.
inline constexpr int kRequiredVersion =
#ifdef __EMSCRIPTEN__
    30;
#else
    33;
#endif

}  // namespace rw::gl
