#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/rendering.h"
#include "platform/rendering/gl_backend.h"
#include "platform/rendering/window.h"
#include "support/world.h"

namespace rw::testing {

/// A real window with a GL 3.3 context and a GL renderer on a scene. Tests skip, saying
/// why, when no context can be made (no display, no GL 3.3).
class GlRenderTest : public ::testing::Test {
 public:
  static constexpr int kWidth = 320;
  static constexpr int kHeight = 240;

 protected:
  void SetUp() override;

  /// Steps one frame and reads back what it drew. The picture is also written as
  /// <suite>.<test>.png in the build tree's render_pictures folder, to look at when a
  /// check fails.
  void DrawFrame();
  /// 0-255 channels of the pixel at (x, y), origin bottom-left.
  Vector4 Pixel(int x, int y) const;
  RenderStats stats() { return renderer->stats(); }

  SceneObject& AddBox(Vector3 position, Vector3 size, MaterialRef material);
  /// A camera at (0, 0, -5) looking along +z at the origin, tagged as the main camera.
  Camera& AddCamera();
  Light& AddSun(Vector3 eulerDegrees, float intensity = 1);

  std::unique_ptr<GameWindow> window;
  std::unique_ptr<World> world;
  Renderer* renderer = nullptr;
  std::vector<std::uint8_t> pixels;
};

}  // namespace rw::testing
