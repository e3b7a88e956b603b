#pragma once

#include "platform/rendering/gl/gl_objects.h"

namespace rw::gl {

/// Where the 3D view is drawn before the screen effects: colour and depth textures at the
/// render size, and multisampled buffers resolved into them when MSAA is on.
class SceneTargets {
 public:
  /// Rebuilds only when the size or sample count changed.
  void Ensure(int width, int height, int samples);
  /// Binds the framebuffer the scene is drawn into.
  void BindForDrawing() const;
  /// Makes the colour and depth textures hold what was drawn.
  void Resolve() const;

  int width() const { return width_; }
  int height() const { return height_; }
  GLuint color() const { return color_.get(); }
  GLuint depth() const { return depth_.get(); }

 private:
  int width_ = 0, height_ = 0, samples_ = 0;
  Framebuffer resolved_;
  Texture color_, depth_;
  Framebuffer multisampled_;
  Renderbuffer multisampledColor_, multisampledDepth_;
};

/// The depth map the main directional light renders for shadows, read with comparison.
class ShadowTarget {
 public:
  /// Rebuilds only when the resolution changed. A frame without shadows still binds a
  /// one-texel map, as the lit shader's shadow sampler needs a depth texture.
  void Ensure(int resolution);
  void Bind() const;
  int resolution() const { return resolution_; }
  GLuint depth() const { return depth_.get(); }

 private:
  int resolution_ = 0;
  Framebuffer framebuffer_;
  Texture depth_;
};

/// Two reduced-size colour buffers the bloom blurs between.
class BloomTargets {
 public:
  void Ensure(int width, int height);
  void Bind(int index) const;
  GLuint texture(int index) const { return textures_[index].get(); }
  int width() const { return width_; }
  int height() const { return height_; }

 private:
  int width_ = 0, height_ = 0;
  Framebuffer framebuffers_[2];
  Texture textures_[2];
};

}  // namespace rw::gl
