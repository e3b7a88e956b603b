#pragma once

// Owning handles for GL objects: each deletes its object when it goes, so no GL name
// outlives the backend or leaks on an early return. Internal to the GL backend.

#include "platform/rendering/gl/gl_api.h"

#include <utility>

namespace rw::gl {

template <void (*Delete)(GLuint)>
class Handle {
 public:
  Handle() = default;
  explicit Handle(GLuint name) : name_(name) {}
  ~Handle() { Reset(); }
  Handle(Handle&& other) noexcept : name_(std::exchange(other.name_, 0)) {}
  Handle& operator=(Handle&& other) noexcept {
    if (this != &other) {
      Reset();
      name_ = std::exchange(other.name_, 0);
    }
    return *this;
  }
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;

  GLuint get() const { return name_; }
  explicit operator bool() const { return name_ != 0; }
  void Reset() {
    if (name_) Delete(name_);
    name_ = 0;
  }

 private:
  GLuint name_ = 0;
};

inline void DeleteBuffer(GLuint name) {
  glDeleteBuffers(1, &name);
}
inline void DeleteVertexArray(GLuint name) {
  glDeleteVertexArrays(1, &name);
}
inline void DeleteTexture(GLuint name) {
  glDeleteTextures(1, &name);
}
inline void DeleteFramebuffer(GLuint name) {
  glDeleteFramebuffers(1, &name);
}
inline void DeleteRenderbuffer(GLuint name) {
  glDeleteRenderbuffers(1, &name);
}
inline void DeleteProgram(GLuint name) {
  glDeleteProgram(name);
}
inline void DeleteShader(GLuint name) {
  glDeleteShader(name);
}

using Buffer = Handle<DeleteBuffer>;
using VertexArray = Handle<DeleteVertexArray>;
using Texture = Handle<DeleteTexture>;
using Framebuffer = Handle<DeleteFramebuffer>;
using Renderbuffer = Handle<DeleteRenderbuffer>;
using Program = Handle<DeleteProgram>;
using Shader = Handle<DeleteShader>;

inline Buffer MakeBuffer() {
  GLuint name = 0;
  glGenBuffers(1, &name);
  return Buffer(name);
}
inline VertexArray MakeVertexArray() {
  GLuint name = 0;
  glGenVertexArrays(1, &name);
  return VertexArray(name);
}
inline Texture MakeTexture() {
  GLuint name = 0;
  glGenTextures(1, &name);
  return Texture(name);
}
inline Framebuffer MakeFramebuffer() {
  GLuint name = 0;
  glGenFramebuffers(1, &name);
  return Framebuffer(name);
}
inline Renderbuffer MakeRenderbuffer() {
  GLuint name = 0;
  glGenRenderbuffers(1, &name);
  return Renderbuffer(name);
}

/// Counts the draw calls of a frame; every pass draws through it.
struct DrawCounter {
  int calls = 0;
};

}  // namespace rw::gl
