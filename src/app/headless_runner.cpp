#include "app/headless_runner.h"

#include <chrono>
#include <cmath>
#include <iomanip>

#include "app/game_services.h"
#include "app/scene_services.h"
#include "platform/input.h"
#include "platform/rendering.h"
#include "platform/scene.h"
#include "platform/scene_loading.h"

namespace rw {
namespace {

constexpr double kDefaultSeconds = 10;

std::int64_t FramesToRun(const Options& options) {
  if (options.frames) return *options.frames;
  double seconds = options.seconds.value_or(kDefaultSeconds);
  return std::max<std::int64_t>(1, std::llround(seconds / options.frameTime));
}

}  // namespace

int RunHeadless(const Options& options, std::ostream& out, std::ostream& err) {
  std::unique_ptr<GameServices> game = GameServices::Open(options, err);
  if (!game) return 1;
  PreferenceStore& preferences = game->preferences;
  Scene scene(options.seed);
  // A phone without a player and without a picture: nothing reads what a headless frame
  // would draw; the UI and the game run all the same, on the scripted backend's screen.
  SceneDevices devices;
  devices.renderBackend = std::make_unique<NullBackend>(FrameDetail::kNone);
  std::unique_ptr<SceneServices> services =
      SetUpSceneServices(scene, std::move(devices), *game, options, out, err);
  if (!services) return 2;
  SceneLoader& loader = *services->loader;
  if (const int code = StartFirstScene(loader, preferences, options, err)) return code;
  const std::int64_t frames = FramesToRun(options);
  const auto started = std::chrono::steady_clock::now();
  for (std::int64_t i = 0; i < frames; ++i) {
    scene.Step(static_cast<float>(options.frameTime));
    if (services->input->GetKeyDown(Key::F12)) {
      out << "screenshot: none at frame " << scene.time().frameCount
          << ", a headless run draws no picture\n";
    }
    services->instruments->AfterFrame(scene, preferences);
  }
  const std::chrono::duration<double> wall = std::chrono::steady_clock::now() - started;

  out << std::fixed << "headless: " << scene.time().frameCount << " frames, "
      << std::setprecision(3) << scene.time().time << " s of game time at " << std::setprecision(6)
      << options.frameTime << " s per frame, seed " << options.seed << ", " << scene.objectCount()
      << " objects, " << std::setprecision(3) << wall.count() << " s wall\n"
      << "preferences: "
      << (preferences.persistent() ? preferences.file().string() : std::string("in memory only"))
      << "\n";
  if (!loader.activeSceneName().empty()) {
    out << "scene: " << loader.activeSceneName() << " (build index "
        << loader.activeSceneBuildIndex() << ")\n";
  }
  return services->instruments->Finish(scene, preferences, wall.count(), out, err);
}

}  // namespace rw
