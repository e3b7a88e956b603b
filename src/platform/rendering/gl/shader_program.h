#pragma once

#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/math.h"
#include "platform/rendering/gl/gl_objects.h"

namespace rw::gl {

/// A linked vertex and fragment shader. Sources are written once, in the subset shared
/// by GLSL 3.30 core and GLSL ES 3.00; only the version line put in front differs.
class ShaderProgram {
 public:
  /// Throws std::runtime_error with the compiler's log when a stage fails. `defines`
  /// (#define lines) go before both stages' bodies, to build a variant of one source.
  ShaderProgram(std::string_view name, std::string_view vertexSource,
                std::string_view fragmentSource, std::string_view defines = {});

  void Use() const { glUseProgram(program_.get()); }
  GLint Location(const char* uniform);

  void Set(const char* uniform, int value) { glUniform1i(Location(uniform), value); }
  void Set(const char* uniform, float value) { glUniform1f(Location(uniform), value); }
  void Set(const char* uniform, Vector2 value) { glUniform2f(Location(uniform), value.x, value.y); }
  void Set(const char* uniform, Vector3 value);
  void Set(const char* uniform, Vector4 value);
  void Set(const char* uniform, const Matrix4& value);

 private:
  Program program_;
  std::unordered_map<std::string, GLint> locations_;
};

/// The version line every shader starts with on this platform.
std::string_view ShaderVersionLine();

}  // namespace rw::gl
