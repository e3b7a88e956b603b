#include "app/windowed_runner.h"

#include <chrono>
#include <ctime>
#include <iomanip>
#include <sstream>
#include <stdexcept>
#include <system_error>
#include <thread>

#include "app/demo_scene.h"
#include "app/game_components.h"
#include "platform/animation.h"
#include "platform/audio.h"
#include "platform/content.h"
#include "platform/input.h"
#include "platform/input/sdl_input.h"
#include "platform/preferences.h"
#include "platform/rendering.h"
#include "platform/rendering/gl_backend.h"
#include "platform/rendering/window.h"
#include "platform/scene.h"
#include "platform/scene_loading.h"
#include "platform/ui/event_system.h"
#include "platform/ui/ui_pass.h"
#include "state/developer_tools.h"

namespace rw {
namespace {

using Clock = std::chrono::steady_clock;

constexpr auto kPausedPoll = std::chrono::milliseconds(50);

std::filesystem::path ScreenshotPath(const std::filesystem::path& dataDirectory) {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  std::ostringstream name;
  name << "rotwalker-" << std::put_time(&local, "%Y%m%d-%H%M%S") << ".png";
  std::filesystem::path path = dataDirectory / "screenshots" / name.str();
  for (int n = 2; std::filesystem::exists(path); ++n) {
    path.replace_filename(name.str().substr(0, name.str().size() - 4) + "-" + std::to_string(n) +
                          ".png");
  }
  return path;
}

void SaveScreenshot(const std::filesystem::path& dataDirectory, const GameWindow& window,
                    std::ostream& out, std::ostream& err) {
  std::filesystem::path path = ScreenshotPath(dataDirectory);
  std::error_code ignored;
  std::filesystem::create_directories(path.parent_path(), ignored);
  std::string error;
  if (WritePng(path.string(), window.width(), window.height(),
               ReadScreenPixels(window.width(), window.height()), error)) {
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
  std::filesystem::path dataDirectory =
      options.dataDirectory.empty() ? DefaultDataDirectory() : options.dataDirectory;
  // A store that cannot be opened says why on the log and keeps the run going in memory.
  PreferenceStore preferences = PreferenceStore::Open(dataDirectory);
  auto buildList = BuildList::Load(options.contentDirectory);
  if (!buildList.ok()) {
    err << "rotwalker: " << buildList.error().message << "\n";
    return 1;
  }
  ComponentRegistry components;
  RegisterGameComponents(components);
  ContentLibrary content(components, options.contentDirectory);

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
  Input::Install(scene, std::move(sdlInput), drawable);
  EventSystem::Install(scene);
  scene.AddSystem<Audio>(AudioOutput::kDevice);
  scene.AddSystem<Animation>();
  if (options.developer) scene.AddSystem<DeveloperTools>();
  UiPass canvases(scene);
  renderer->AddOverlay(canvases);

  scene.AddSystem<ScenePreferences>(preferences);
  SceneLoader& loader = scene.AddSystem<SceneLoader>(scene, content, buildList.value());
  if (setup) {
    setup(scene, *window);
  } else if (!options.scene.empty()) {
    if (auto failure = loader.LoadNow(options.scene)) {
      err << "rotwalker: cannot load scene \"" << options.scene << "\": " << failure->message
          << "\n";
      return failure->kind == ContentError::Kind::kRefusedName ||
                     failure->kind == ContentError::Kind::kNoSuchScene
                 ? 2
                 : 1;
    }
  } else {
    BuildDemoScene(scene);
  }

  Clock::time_point lastFrame = Clock::now();
  while (window->PumpEvents()) {
    if (!window->hasFocus() || window->minimised()) {
      std::this_thread::sleep_for(kPausedPoll);
      lastFrame = Clock::now();  // the pause is not game time
      continue;
    }
    const Clock::time_point frameStart = Clock::now();
    const std::chrono::duration<float> elapsed = frameStart - lastFrame;
    lastFrame = frameStart;
    renderer->SetScreenSize(window->width(), window->height());
    scene.Step(elapsed.count());
    if (window->TakeScreenshotRequest()) SaveScreenshot(dataDirectory, *window, out, err);
    window->SwapBuffers();

    const int target = renderer->quality.targetFrameRate;
    if (target > 0) {
      std::this_thread::sleep_until(frameStart + std::chrono::duration_cast<Clock::duration>(
                                                     std::chrono::duration<double>(1.0 / target)));
    }
  }
  renderer->RemoveOverlay(canvases);
  window->RemoveEventSink(forwarder);
  return 0;
}

}  // namespace rw
