#include "app/headless_runner.h"

#include <chrono>
#include <cmath>
#include <iomanip>

#include "app/game_services.h"
#include "app/run_instruments.h"
#include "platform/animation.h"
#include "platform/audio.h"
#include "platform/input/scripted_input.h"
#include "platform/navigation.h"
#include "platform/rendering.h"
#include "platform/scene.h"
#include "platform/scene_loading.h"
#include "platform/ui/event_system.h"
#include "platform/video_ads.h"
#include "state/developer_tools.h"
#include "state/stored_progress.h"

namespace rw {
namespace {

constexpr double kDefaultSeconds = 10;

std::int64_t FramesToRun(const Options& options) {
  if (options.frames) return *options.frames;
  double seconds = options.seconds.value_or(kDefaultSeconds);
  return std::max<std::int64_t>(1, std::llround(seconds / options.frameTime));
}

}  // namespace

int RunHeadless(const Options& options, std::ostream& out, std::ostream& err,
                const std::function<void(const Scene&)>& afterFrame) {
  std::unique_ptr<GameServices> services = GameServices::Open(options, err);
  if (!services) return 1;
  PreferenceStore& preferences = services->preferences;
  ContentLibrary& content = services->content;
  Scene scene(options.seed);
  // Nothing reads what a headless frame would draw; the UI and the game run all the same.
  scene.AddSystem<Renderer>(scene, std::make_unique<NullBackend>(FrameDetail::kNone));
  scene.AddSystem<ScenePreferences>(preferences);
  scene.AddSystem<VideoAds>(scene.time());
  scene.AddSystem<Audio>(AudioOutput::kNone);
  scene.AddSystem<Animation>();
  scene.AddSystem<Navigation>(scene);
  // A phone without a player: the scripted backend takes the input script's and the
  // bot's touches, and the UI lays out on its screen.
  ScriptedInput& input = ScriptedInput::Install(scene);
  EventSystem::Install(scene);
  if (options.developer) scene.AddSystem<DeveloperTools>();
  std::string instrumentError;
  std::unique_ptr<RunInstruments> instruments =
      RunInstruments::Attach(options, scene, &input, out, instrumentError);
  if (!instruments) {
    err << "rotwalker: " << instrumentError << "\n";
    return 2;
  }
  SceneLoader& loader = scene.AddSystem<SceneLoader>(scene, content, services->buildList);
  if (!options.scene.empty()) {
    // A level started by name skips the menu, which would have set up a new store.
    std::vector<int> unlockedWeapons;
    RunFirstTimeSetup(preferences, unlockedWeapons);
    if (auto error = loader.LoadNow(options.scene)) {
      err << "rotwalker: cannot load scene \"" << options.scene << "\": " << error->message << "\n";
      const bool badName = error->kind == ContentError::Kind::kRefusedName ||
                           error->kind == ContentError::Kind::kNoSuchScene;
      return badName ? 2 : 1;
    }
  }
  const std::int64_t frames = FramesToRun(options);
  const auto started = std::chrono::steady_clock::now();
  for (std::int64_t i = 0; i < frames; ++i) {
    scene.Step(static_cast<float>(options.frameTime));
    instruments->AfterFrame(scene, preferences);
    if (afterFrame) afterFrame(scene);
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
  return instruments->Finish(scene, preferences, wall.count(), out, err);
}

}  // namespace rw
