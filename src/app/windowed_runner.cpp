#include "app/windowed_runner.h"

#include <sys/stat.h>

#include <chrono>
#include <ctime>
#include <iomanip>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "app/game_services.h"
#include "app/run_instruments.h"
#include "platform/animation.h"
#include "platform/audio.h"
#include "platform/input.h"
#include "platform/input/scripted_input.h"
#include "platform/input/sdl_input.h"
#include "platform/navigation.h"
#include "platform/rendering.h"
#include "platform/rendering/gl_backend.h"
#include "platform/rendering/window.h"
#include "platform/scene.h"
#include "platform/scene_loading.h"
#include "platform/ui/event_system.h"
#include "platform/ui/ui_pass.h"
#include "platform/video_ads.h"
#include "state/developer_tools.h"
#include "state/stored_progress.h"

namespace rw {
namespace {

using Clock = std::chrono::steady_clock;

constexpr auto kPausedPoll = std::chrono::milliseconds(50);
constexpr std::string_view kMenuScene = "MenuScene";

void SaveScreenshot(const std::filesystem::path& dataDirectory, const GameWindow& window,
                    std::ostream& out, std::ostream& err) {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  std::ostringstream stem;
  stem << "rotwalker-" << std::put_time(&local, "%Y%m%d-%H%M%S");
  const std::filesystem::path folder = dataDirectory / "screenshots";
  mkdir(folder.c_str(), 0700);  // private like the rest of the data; may already be there
  std::string error;
  const std::filesystem::path path =
      WriteNewPng(folder, stem.str(), window.width(), window.height(),
                  ReadScreenPixels(window.width(), window.height()), error);
  if (!path.empty()) {
    out << "screenshot: " << path.string() << "\n";
  } else {
    err << "rotwalker: screenshot failed: " << error << "\n";
  }
}

// The window's events go to the SDL input backend, which the frame's Input drains.
class InputForwarder final : public SdlEventSink {
 public:
  explicit InputForwarder(SdlInput& input) : input_(input) {}
  void OnSdlEvent(const SDL_Event& event) override { input_.Handle(event); }

 private:
  SdlInput& input_;
};

}  // namespace

int RunWindowed(const Options& options, std::ostream& out, std::ostream& err,
                const WindowedSetup& setup) {
  std::unique_ptr<GameServices> services = GameServices::Open(options, err);
  if (!services) return 1;
  PreferenceStore& preferences = services->preferences;
  ContentLibrary& content = services->content;

  WindowOptions windowOptions;
  windowOptions.width = options.windowWidth;
  windowOptions.height = options.windowHeight;
  windowOptions.fullscreen = options.fullscreen;
  std::string windowError;
  std::unique_ptr<GameWindow> window = GameWindow::Open(windowOptions, windowError);
  if (!window) {
    err << "rotwalker: " << windowError
        << "\nRun 'rotwalker --headless' where there is no display.\n";
    return 1;
  }

  Scene scene(options.seed);
  Renderer* renderer = nullptr;
  try {
    renderer = &scene.AddSystem<Renderer>(scene, MakeGlBackend());
  } catch (const std::runtime_error& failure) {
    err << "rotwalker: the renderer cannot start: " << failure.what() << "\n";
    return 1;
  }
  renderer->SetScreenSize(window->width(), window->height());

  auto sdlInput = std::make_unique<SdlInput>(window->sdlWindow());
  InputForwarder forwarder(*sdlInput);
  window->AddEventSink(forwarder);
  const Vector2 drawable = sdlInput->drawableSize();
  // The bot and input scripts play through scripted touches; the devices stay out.
  const bool scripted = options.autoplay || !options.inputScript.empty();
  ScriptedInput* scriptedInput = nullptr;
  if (scripted) {
    scriptedInput = &ScriptedInput::Install(scene, drawable);
  } else {
    Input::Install(scene, std::move(sdlInput), drawable);
  }
  EventSystem::Install(scene);
  scene.AddSystem<Audio>(AudioOutput::kDevice);
  scene.AddSystem<Animation>();
  scene.AddSystem<Navigation>(scene);
  std::string instrumentError;
  std::unique_ptr<RunInstruments> instruments =
      RunInstruments::Attach(options, scene, scriptedInput, out, instrumentError);
  if (!instruments) {
    err << "rotwalker: " << instrumentError << "\n";
    return 2;
  }
  scene.AddSystem<VideoAds>(scene.time());
  if (options.developer) scene.AddSystem<DeveloperTools>();
  UiPass canvases(scene);
  renderer->AddOverlay(canvases);

  scene.AddSystem<ScenePreferences>(preferences);
  SceneLoader& loader = scene.AddSystem<SceneLoader>(scene, content, services->buildList);
  // Without a scene named, the game opens on the menu.
  const std::string firstScene = options.scene.empty() ? std::string(kMenuScene) : options.scene;
  if (setup) {
    setup(scene, *window);
  } else {
    if (!options.scene.empty()) {
      // A level started by name skips the menu, which would have set up a new store.
      std::vector<int> unlockedWeapons;
      RunFirstTimeSetup(preferences, unlockedWeapons);
    }
    if (auto failure = loader.LoadNow(firstScene)) {
      err << "rotwalker: cannot load scene \"" << firstScene << "\": " << failure->message << "\n";
      return failure->kind == ContentError::Kind::kRefusedName ||
                     failure->kind == ContentError::Kind::kNoSuchScene
                 ? 2
                 : 1;
    }
  }

  std::size_t nextScreenshot = 0;  // into options.screenshotTimes, which are in order
  const Clock::time_point started = Clock::now();
  Clock::time_point lastFrame = started;
  while (window->PumpEvents()) {
    // A scripted run plays on without focus (a virtual display may never give it).
    if ((!window->hasFocus() && !scripted) || window->minimised()) {
      std::this_thread::sleep_for(kPausedPoll);
      lastFrame = Clock::now();  // the pause is not game time
      continue;
    }
    const Clock::time_point frameStart = Clock::now();
    const std::chrono::duration<float> elapsed = frameStart - lastFrame;
    lastFrame = frameStart;
    renderer->SetScreenSize(window->width(), window->height());
    scene.Step(elapsed.count());
    instruments->AfterFrame(scene, preferences);
    const bool screenshotDue = nextScreenshot < options.screenshotTimes.size() &&
                               scene.time().time >= options.screenshotTimes[nextScreenshot];
    if (screenshotDue) ++nextScreenshot;
    if (window->TakeScreenshotRequest() || screenshotDue) {
      SaveScreenshot(services->dataDirectory, *window, out, err);
    }
    window->SwapBuffers();
    if (options.seconds && scene.time().time >= *options.seconds) break;

    const int target = renderer->quality.targetFrameRate;
    if (target > 0) {
      std::this_thread::sleep_until(frameStart + std::chrono::duration_cast<Clock::duration>(
                                                     std::chrono::duration<double>(1.0 / target)));
    }
  }
  const std::chrono::duration<double> wall = Clock::now() - started;
  if (wall.count() > 0) {
    out << "window: " << scene.time().frameCount << " frames in " << wall.count() << " s, "
        << scene.time().frameCount / wall.count() << " frames per second\n";
  }
  const int code = instruments->Finish(scene, preferences, wall.count(), out, err);
  renderer->RemoveOverlay(canvases);
  window->RemoveEventSink(forwarder);
  return code;
}

}  // namespace rw
