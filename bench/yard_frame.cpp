// The cost of one windowed frame of the shipped Yard at 1280x720, per stored graphics
// quality (0 to 3): the autoplay bot plays the level with the seed 3 at a fixed frame time
// for 20 game seconds (drawn at a 64x36 screen, so the warm-up costs little), then the
// measured frames draw at the full window under the real HUD. Draw calls, mesh instances
// and triangles are reported as counters.
//
// Frame times suffer from a shared machine; instructions do not. Count them per frame with
// llvmpipe drawing in the calling thread:
//   LP_NUM_THREADS=0 valgrind --tool=callgrind --toggle-collect='*MeasuredFrame*'
//     ./bench_yard_frame --benchmark_filter=quality:2   (one line)
// and divide the total by the benchmark's iterations (one a level there: each takes longer
// than the benchmark's minimum time).

#include <benchmark/benchmark.h>
#include <epoxy/gl.h>
#include <unistd.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "app/game_services.h"
#include "app/options.h"
#include "app/scene_services.h"
#include "platform/rendering.h"
#include "platform/rendering/gl_backend.h"
#include "platform/rendering/window.h"
#include "platform/scene.h"
#include "platform/ui/ui_pass.h"
#include "state/player_initilization.h"

namespace rw {
namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;
constexpr float kFrameTime = 1.0f / 30;
constexpr double kWarmUpSeconds = 20;

std::filesystem::path FreshDataDirectory() {
  std::string pattern =
      (std::filesystem::temp_directory_path() / "rotwalker-bench-XXXXXX").string();
  if (!mkdtemp(pattern.data())) std::abort();
  return pattern;
}

void Frame(GameWindow& window, Scene& scene) {
  window.PumpEvents();
  scene.Step(kFrameTime);
  window.SwapBuffers();
  glFinish();
}

// Out of line, so callgrind counts exactly the measured frames.
__attribute__((noinline)) void MeasuredFrame(GameWindow& window, Scene& scene) {
  Frame(window, scene);
}

void BM_YardFrame(benchmark::State& state) {
  WindowOptions windowOptions;
  windowOptions.width = kWidth;
  windowOptions.height = kHeight;
  windowOptions.vsync = false;
  std::string error;
  std::unique_ptr<GameWindow> window = GameWindow::Open(windowOptions, error);
  if (!window) {
    state.SkipWithError(("no OpenGL 3.3 context: " + error).c_str());
    return;
  }
  Options options;
  options.scene = "Yard";
  options.autoplay = true;
  options.seed = 3;
  options.dataDirectory = FreshDataDirectory();
  std::ostringstream out, err;
  std::unique_ptr<GameServices> game = GameServices::Open(options, err);
  if (!game) {
    state.SkipWithError(err.str().c_str());
    return;
  }
  Scene scene(options.seed);
  SceneDevices devices;
  devices.renderBackend = MakeGlBackend();
  devices.screenSize = {kWidth, kHeight};
  std::unique_ptr<SceneServices> services =
      SetUpSceneServices(scene, std::move(devices), *game, options, out, err);
  if (!services) {
    state.SkipWithError(err.str().c_str());
    return;
  }
  Renderer& renderer = *services->renderer;
  UiPass canvases(scene);
  renderer.AddOverlay(canvases);
  if (StartFirstScene(*services->loader, game->preferences, options, err) != 0) {
    state.SkipWithError(err.str().c_str());
    renderer.RemoveOverlay(canvases);
    return;
  }
  // As the settings screen applies a choice in a level.
  scene.Step(kFrameTime);
  SceneObject* startUp = scene.Find("LevelStartUp");
  if (!startUp || !startUp->GetComponent<PlayerInitilization>()) {
    state.SkipWithError("the Yard has no LevelStartUp");
    renderer.RemoveOverlay(canvases);
    return;
  }
  startUp->GetComponent<PlayerInitilization>()->SetGraphicsQuality(
      static_cast<int>(state.range(0)));
  renderer.SetScreenSize(64, 36);
  while (scene.time().time < kWarmUpSeconds) {
    window->PumpEvents();
    scene.Step(kFrameTime);
  }
  renderer.SetScreenSize(kWidth, kHeight);
  for (int i = 0; i < 3; ++i) Frame(*window, scene);  // full-size render targets

  for (auto _ : state) MeasuredFrame(*window, scene);
  const RenderStats stats = renderer.stats();
  state.counters["draw_calls"] = stats.drawCalls;
  state.counters["meshes"] = stats.meshInstances;
  state.counters["triangles"] = stats.triangles;
  state.counters["engine_level"] = renderer.quality.GetQualityLevel();
  state.counters["fps"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  renderer.RemoveOverlay(canvases);
  std::filesystem::remove_all(options.dataDirectory);
}
BENCHMARK(BM_YardFrame)
    ->DenseRange(0, 3)
    ->ArgName("quality")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(2);

}  // namespace
}  // namespace rw

BENCHMARK_MAIN();
