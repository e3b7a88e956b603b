// Frame time of the GL renderer at 1280x720 for a horde of 100 box figures (1,500 boxes)
// under a HUD, at each engine quality level with the screen effects the game switches on
// for it. Run under a display (xvfb-run -a on a machine without one); draw calls are
// reported as a counter.

#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <memory>
#include <string>

#include "platform/rendering.h"
#include "platform/rendering/gl_backend.h"
#include "platform/rendering/window.h"
#include "platform/scene.h"

namespace {

using namespace rw;

// Builds a crowd of box figures with a ground plane and five lights, opens a window, and times
// whole frames: pumping events, stepping the scene, swapping buffers and waiting for the GPU. Sway
// turns every figure on each step, so the transforms keep changing, while Hud adds a fixed load of
// quads on top. The window has to come first because the renderer's backend works on its GL
// context, and the overlay must be removed before it goes out of scope.
constexpr int kWidth = 1280;
constexpr int kHeight = 720;
constexpr int kFigures = 100;

class Sway : public Component {
 public:
  float phase = 0;
  void FrameTick() override {
    // The phase is the figure's index in radians, so neighbours sway out of step.
    float t = static_cast<float>(scene().time().time) + phase;
    // The half turn points the side with the eyes, at positive z, toward the camera at z = -2. The
    // swing is 20 degrees either way.
    transform().localRotation = Euler(0, 180 + 20 * std::sin(t), 0);
  }
};

class Hud : public ScreenOverlay {
 public:
  explicit Hud(UiPainter& painter) {
    std::vector<std::uint8_t> alpha(64 * 64);
    // Gives runs of three clear and three solid texels. As 64 is not a multiple of 6, the runs
    // shift from row to row.
    for (std::size_t i = 0; i < alpha.size(); ++i) alpha[i] = (i / 3) % 2 ? 255 : 0;
    glyphs_ = painter.CreateAlphaTexture(64, 64, alpha);
  }
  void Paint(UiPainter& painter, int width, int height) override {
    Vector2 screen{static_cast<float>(width), static_cast<float>(height)};
    // Health bar, ammo panel, joysticks, buttons, and four lines of text.
    for (int i = 0; i < 24; ++i) {
      // Two rows of twelve: quad 13 lands at (90, 100).
      Vector2 at{40.0f + 50 * (i % 12), 40.0f + 60 * static_cast<float>(i / 12)};
      painter.Quad(at, at + Vector2{44, 44}, {1, 1, 1, 0.6f}, 0, {0, 0}, {1, 1}, {0, 0}, screen);
    }
    // These 96 glyphs and the 24 panels above make 120 quads a frame.
    for (int line = 0; line < 4; ++line) {
      for (int c = 0; c < 24; ++c) {
        Vector2 at{900.0f + 14 * c, 680.0f - 24 * line};
        painter.Quad(at, at + Vector2{12, 18}, {1, 1, 1, 1}, glyphs_, {0, 0}, {0.2f, 0.3f}, {0, 0},
                     screen);
      }
    }
  }

 private:
  UiPainter::TextureId glyphs_ = 0;
};

SceneObject& Part(Scene& scene, Transform& parent, Vector3 position, Vector3 size,
                  MaterialRef material) {
  SceneObject& part = scene.CreateObject("Part", &parent);
  part.transform.localPosition = position;
  // The size is applied as a scale on the box mesh. Parts hang from the figure and not from each
  // other, so one part's scale does not stretch another.
  part.transform.localScale = size;
  part.AddComponent<MeshFilter>().mesh = BoxMesh();
  part.AddComponent<MeshRenderer>().materials = {std::move(material)};
  return part;
}

void BuildHorde(Scene& scene) {
  // Three materials are shared by all figures, so the boxes differ only in their transforms and in
  // which of the three they use.
  MaterialRef skin = MakeMaterial("Skin", {0.45f, 0.6f, 0.4f, 1});
  MaterialRef clothes = MakeMaterial("Clothes", {0.3f, 0.3f, 0.45f, 1});
  MaterialRef eyes = MakeMaterial("Eyes", {1, 0.3f, 0.1f, 1}, {1.5f, 0.3f, 0.1f, 1});
  for (int i = 0; i < kFigures; ++i) {
    SceneObject& figure = scene.CreateObject("Figure");
    // Rows of ten centred on x = 0, from -7.2 to 7.2, running away from the camera. Figure 23
    // stands at x = -2.4, z = 7.6.
    figure.transform.localPosition = {static_cast<float>(i % 10) * 1.6f - 7.2f, 0,
                                      4.0f + static_cast<float>(i / 10) * 1.8f};
    figure.AddComponent<Sway>().phase = static_cast<float>(i);
    Transform& t = figure.transform;
    Part(scene, t, {0, 1.25f, 0}, {0.5f, 0.7f, 0.28f}, clothes);
    Part(scene, t, {0, 1.8f, 0}, {0.3f, 0.32f, 0.3f}, skin);
    Part(scene, t, {-0.07f, 1.84f, 0.151f}, {0.06f, 0.04f, 0.01f}, eyes);
    Part(scene, t, {0.07f, 1.84f, 0.151f}, {0.06f, 0.04f, 0.01f}, eyes);
    // Each pass adds the five boxes of one arm and leg, mirrored through the sign of x. With the
    // five single boxes that makes 15 a figure.
    for (float side : {-1.0f, 1.0f}) {
      Part(scene, t, {0.35f * side, 1.45f, 0.15f}, {0.14f, 0.14f, 0.35f}, clothes);
      Part(scene, t, {0.35f * side, 1.45f, 0.45f}, {0.12f, 0.12f, 0.3f}, skin);
      Part(scene, t, {0.13f * side, 0.7f, 0}, {0.18f, 0.4f, 0.2f}, clothes);
      Part(scene, t, {0.13f * side, 0.28f, 0}, {0.16f, 0.4f, 0.18f}, clothes);
      Part(scene, t, {0.13f * side, 0.04f, 0.05f}, {0.16f, 0.08f, 0.28f}, skin);
    }
    Part(scene, t, {0, 0.95f, 0}, {0.45f, 0.12f, 0.26f}, clothes);
  }
  SceneObject& ground = scene.CreateObject("Ground");
  ground.transform.localScale = {6, 1, 6};
  ground.AddComponent<MeshFilter>().mesh = PlaneMesh();
  ground.AddComponent<MeshRenderer>().materials = {MakeMaterial("Ground", {0.35f, 0.4f, 0.3f, 1})};

  SceneObject& sun = scene.CreateObject("Sun");
  sun.transform.SetEulerAngles({50, 30, 0});
  sun.AddComponent<Light>();
  for (int i = 0; i < 4; ++i) {
    SceneObject& lamp = scene.CreateObject("Lamp");
    // The lamps stand inside the crowd at x = -7.5, -2.5, 2.5 and 7.5.
    lamp.transform.localPosition = {static_cast<float>(i) * 5 - 7.5f, 2.5f, 8};
    Light& light = lamp.AddComponent<Light>();
    light.type = LightType::Point;
    light.color = {1, 0.6f, 0.3f, 1};
    light.range = 6;
  }
}

// The screen effects the game turns on with each engine level.
void ApplyEffects(PostProcessProfile& profile, int engineLevel) {
  // The thresholds add up: level 3 has grading, bloom and vignette but no ambient occlusion, and
  // levels 0 and 1 have none of them.
  profile.colorGrading.enabled = engineLevel >= 2;
  profile.bloom.enabled = engineLevel >= 3;
  profile.vignette.enabled = engineLevel >= 3;
  profile.ambientOcclusion.enabled = engineLevel >= 4;
}

void BM_HordeFrame(benchmark::State& state) {
  const int level = static_cast<int>(state.range(0));
  WindowOptions options;
  options.width = kWidth;
  options.height = kHeight;
  // With vsync on, each swap could wait for the display, and the figures would show its refresh
  // rate.
  options.vsync = false;
  std::string error;
  std::unique_ptr<GameWindow> window = GameWindow::Open(options, error);
  if (!window) {
    state.SkipWithError(("no OpenGL 3.3 context: " + error).c_str());
    // SkipWithError does not leave the function, so the return is needed before window is used.
    return;
  }
  // Declared after the window, so the scene is destroyed first, while the window still exists.
  Scene scene;
  Renderer& renderer = scene.AddSystem<Renderer>(scene, MakeGlBackend());
  renderer.SetScreenSize(window->width(), window->height());
  renderer.quality.SetQualityLevel(level);
  BuildHorde(scene);
  SceneObject& cameraObject = scene.CreateObject("Camera");
  cameraObject.SetTag(kMainCameraTag);
  cameraObject.transform.localPosition = {0, 1.7f, -2};
  cameraObject.transform.LookAt({0, 1, 10});
  Camera& camera = cameraObject.AddComponent<Camera>();
  camera.postProcessProfile = std::make_shared<PostProcessProfile>();
  ApplyEffects(*camera.postProcessProfile, level);
  Hud hud(renderer.painter());
  renderer.AddOverlay(hud);

  for (int i = 0; i < 3; ++i) scene.Step(1.0f / 60);  // uploads and render targets
  // Waits for the warm-up work to finish, so that it is not charged to the first timed frame.
  glFinish();
  for (auto _ : state) {
    window->PumpEvents();
    scene.Step(1.0f / 60);
    window->SwapBuffers();
    // GL calls may only queue work. Waiting here puts the drawing itself into the time of its own
    // frame.
    glFinish();
  }
  RenderStats stats = renderer.stats();
  state.counters["draw_calls"] = stats.drawCalls;
  state.counters["boxes"] = stats.meshInstances;
  state.counters["ui_quads"] = stats.uiQuads;
  // A rate counter is divided by the elapsed time, which UseRealTime below makes wall time. CPU
  // time could leave out waits for the GPU.
  state.counters["fps"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  // The renderer was given a reference to hud, which is destroyed before the scene because it was
  // declared later.
  renderer.RemoveOverlay(hud);
}
BENCHMARK(BM_HordeFrame)
    ->DenseRange(0, QualitySettings::kLevelCount - 1)
    ->ArgName("quality")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(40);

}  // namespace

BENCHMARK_MAIN();
