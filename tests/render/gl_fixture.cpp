/*
 * Gives the render tests a real window, a world and a renderer, and draws frames whose pixels can
 * be read back. SetUp must have opened the window before anything is drawn.
 */
#include "gl_fixture.h"

#include <filesystem>

namespace rw::testing {

void GlRenderTest::SetUp() {
  WindowOptions options;
  options.width = kWidth;
  options.height = kHeight;
  options.vsync = false;
  std::string error;
  window = GameWindow::Open(options, error);
  // Leaves SetUp here, and the test body does not run, so a machine without OpenGL skips these
  // tests instead of failing them.
  if (!window) GTEST_SKIP() << "no OpenGL 3.3 context can be made here: " << error;
  ASSERT_EQ(window->width(), kWidth);
  ASSERT_EQ(window->height(), kHeight);
  world = std::make_unique<World>();
  // The window comes first because the backend needs its OpenGL context.
  renderer = &world->scene().AddSystem<Renderer>(world->scene(), MakeGlBackend());
  renderer->SetScreenSize(kWidth, kHeight);
}

void GlRenderTest::DrawFrame() {
  window->PumpEvents();
  world->Step();
  // Read before the swap, after which the back buffer's content is undefined.
  pixels = ReadScreenPixels(kWidth, kHeight);
  const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
  const std::filesystem::path folder = ROTWALKER_RENDER_PICTURES_DIR;
  std::error_code ignored;
  std::filesystem::create_directories(folder, ignored);
  // Named after the test, so a later frame of the same test replaces the earlier picture. Failing
  // to write it does not fail the test.
  std::string name = std::string(test->test_suite_name()) + "." + test->name() + ".png";
  std::string error;
  WritePng((folder / name).string(), kWidth, kHeight, pixels, error);
  window->SwapBuffers();
}

Vector4 GlRenderTest::Pixel(int x, int y) const {
  // Four values per pixel, row by row: x = 2, y = 0 starts at 8. Both coordinates must lie inside
  // the frame.
  std::size_t at = (static_cast<std::size_t>(y) * kWidth + x) * 4;
  return {pixels[at], pixels[at + 1], pixels[at + 2], pixels[at + 3]};
}

SceneObject& GlRenderTest::AddBox(Vector3 position, Vector3 size, MaterialRef material) {
  SceneObject& box = world->Create("Box");
  box.transform.localPosition = position;
  box.transform.localScale = size;
  box.AddComponent<MeshFilter>().mesh = BoxMesh();
  box.AddComponent<MeshRenderer>().materials = {std::move(material)};
  return box;
}

Camera& GlRenderTest::AddCamera() {
  SceneObject& object = world->Create("Camera");
  object.SetTag(kMainCameraTag);
  object.transform.localPosition = {0, 0, -5};
  Camera& camera = object.AddComponent<Camera>();
  camera.backgroundColor = {0, 0, 1, 1};
  return camera;
}

Light& GlRenderTest::AddSun(Vector3 eulerDegrees, float intensity) {
  SceneObject& object = world->Create("Sun");
  object.transform.SetEulerAngles(eulerDegrees);
  Light& light = object.AddComponent<Light>();
  light.intensity = intensity;
  return light;
}

}  // namespace rw::testing
