/*
 * Builds a GL program from two GLSL bodies and sets its uniforms by name. The constructor compiles
 * both stages with the same defines, links them and throws with the driver's log if a step fails,
 * so a constructed object is ready to draw. Setters look names up through the Location cache and
 * write to the program in use, so Use must be called before Set.
 */
#include "platform/rendering/gl/shader_program.h"

#include <glm/gtc/type_ptr.hpp>
#include <stdexcept>
#include <string>

namespace rw::gl {
namespace {

// The version line goes first because GLSL allows only comments and white space before it; the
// defines precede the body so that its #if lines see them.
Shader Compile(std::string_view name, GLenum stage, std::string_view defines,
               std::string_view body) {
  std::string source = std::string(ShaderVersionLine()) +
                       "precision highp float;\nprecision highp int;\n" + std::string(defines) +
                       std::string(body);
  Shader shader(glCreateShader(stage));
  const char* text = source.c_str();
  glShaderSource(shader.get(), 1, &text, nullptr);
  glCompileShader(shader.get());
  GLint ok = GL_FALSE;
  glGetShaderiv(shader.get(), GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[2048] = {};
    glGetShaderInfoLog(shader.get(), sizeof log, nullptr, log);
    throw std::runtime_error("the " + std::string(name) +
                             (stage == GL_VERTEX_SHADER ? " vertex" : " fragment") +
                             " shader does not compile: " + log);
  }
  return shader;
}

}  // namespace

std::string_view ShaderVersionLine() {
  return kShaderVersionLine;
}

ShaderProgram::ShaderProgram(std::string_view name, std::string_view vertexSource,
                             std::string_view fragmentSource, std::string_view defines)
    : program_(glCreateProgram()) {
  Shader vertex = Compile(name, GL_VERTEX_SHADER, defines, vertexSource);
  Shader fragment = Compile(name, GL_FRAGMENT_SHADER, defines, fragmentSource);
  glAttachShader(program_.get(), vertex.get());
  glAttachShader(program_.get(), fragment.get());
  glLinkProgram(program_.get());
  GLint ok = GL_FALSE;
  glGetProgramiv(program_.get(), GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[2048] = {};
    glGetProgramInfoLog(program_.get(), sizeof log, nullptr, log);
    throw std::runtime_error("the " + std::string(name) + " shaders do not link: " + log);
  }
  // A shader stays alive while it is attached, so detaching lets GL free it once its handle is
  // deleted.
  glDetachShader(program_.get(), vertex.get());
  glDetachShader(program_.get(), fragment.get());
}

// Caches misses as well: a uniform that a variant compiled out gives -1, which the glUniform calls
// silently ignore, so callers may set it regardless.
GLint ShaderProgram::Location(const char* uniform) {
  auto found = locations_.find(uniform);
  if (found != locations_.end()) return found->second;
  GLint location = glGetUniformLocation(program_.get(), uniform);
  locations_.emplace(uniform, location);
  return location;
}

void ShaderProgram::Set(const char* uniform, Vector3 value) {
  glUniform3f(Location(uniform), value.x, value.y, value.z);
}

void ShaderProgram::Set(const char* uniform, Vector4 value) {
  glUniform4f(Location(uniform), value.x, value.y, value.z, value.w);
}

void ShaderProgram::Set(const char* uniform, const Matrix4& value) {
  // GL_FALSE because glm already stores columns first, as GL expects.
  glUniformMatrix4fv(Location(uniform), 1, GL_FALSE, glm::value_ptr(value));
}

}  // namespace rw::gl
