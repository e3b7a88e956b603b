#include "app/windowed_runner.h"

#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <ctime>
#include <iomanip>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "app/game_services.h"
#include "app/recording.h"
#include "app/scene_services.h"
#include "platform/input.h"
#include "platform/input/sdl_input.h"
#include "platform/notifications.h"
#include "platform/rendering.h"
#include "platform/rendering/gl_backend.h"
#include "platform/rendering/window.h"
#include "platform/scene.h"
#include "platform/ui/ui_pass.h"
#include "platform/wall_clock.h"

namespace rw {
namespace {

using Clock = std::chrono::steady_clock;

constexpr auto kPausedPoll = std::chrono::milliseconds(50);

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

int RunWindowed(const Options& asked, std::ostream& out, std::ostream& err) {
  std::unique_ptr<Replay> replay;
  if (!asked.replayFile.empty()) {
    std::string error;
    replay = Replay::Open(asked, error);
    if (!replay) {
      err << "rotwalker: " << error << "\n";
      return 2;
    }
  }
  const Options options = replay ? replay->RecordedOptions(asked) : asked;
  std::unique_ptr<GameServices> game = GameServices::Open(options, err);
  if (!game) return 1;
  PreferenceStore& preferences = game->preferences;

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

  // A player's run reminds him of the daily reward; a scripted one never touches the desktop.
  SystemWallClock wallClock;
  SpawnProgramRunner programs;
  std::optional<DesktopNotifications> reminders;
  if (!PlaysScripted(options)) {
    reminders.emplace(game->dataDirectory, wallClock, programs);
    reminders->DeliverDue();
  }

  Scene scene(options.seed);
  SceneDevices devices;
  try {
    devices.renderBackend = MakeGlBackend();
  } catch (const std::runtime_error& failure) {
    err << "rotwalker: the renderer cannot start: " << failure.what() << "\n";
    return 1;
  }
  // Past these limits the scene's frame cannot be allocated at all.
  if (const auto [largestWidth, largestHeight] = LargestDrawableSize();
      window->width() > largestWidth || window->height() > largestHeight) {
    err << "rotwalker: a window of " << window->width() << "x" << window->height()
        << " pixels is more than the graphics driver can draw (at most " << largestWidth << "x"
        << largestHeight << "); pass a smaller --size.\n";
    return 2;
  }
  devices.audio = AudioOutput::kDevice;
  auto sdlInput = std::make_unique<SdlInput>(window->sdlWindow());
  const SdlInput& windowInput = *sdlInput;
  InputForwarder forwarder(*sdlInput);
  window->AddEventSink(forwarder);
  devices.screenSize = sdlInput->drawableSize();
  // A recording made on another screen plays on this one.
  if (replay) replay->PlayOn(devices.screenSize);
  // The bot and input scripts play through scripted touches; the devices stay out, and
  // the window's events go on to a backend nobody drains but for the window's size.
  const bool scripted = PlaysScripted(options);
  if (!scripted) devices.input = std::move(sdlInput);
  std::unique_ptr<SceneServices> services =
      SetUpSceneServices(scene, std::move(devices), *game, options, out, err, replay.get());
  if (!services) {
    window->RemoveEventSink(forwarder);
    return 2;
  }
  if (reminders) scene.AddSystem<SceneNotifications>(*reminders);
  Renderer* renderer = services->renderer;
  renderer->SetScreenSize(window->width(), window->height());
  UiPass canvases(scene);
  renderer->AddOverlay(canvases);
  if (const int code = StartFirstScene(*services->loader, preferences, options, err)) {
    renderer->RemoveOverlay(canvases);
    window->RemoveEventSink(forwarder);
    return code;
  }

  Vector2 scriptedScreen = devices.screenSize;  // what the scripted input was last told
  std::size_t nextScreenshot = 0;               // into options.screenshotTimes, which are in order
  std::int64_t drawCalls = 0;                   // summed over the frames, for the closing line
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
    float elapsed = std::chrono::duration<float>(frameStart - lastFrame).count();
    lastFrame = frameStart;
    if (scripted && windowInput.drawableSize() != scriptedScreen) {
      // The HUD lays out for the window as it is now, as it does for a player.
      scriptedScreen = windowInput.drawableSize();
      services->scriptedInput->QueueAsRead(
          {.kind = InputEvent::Kind::ScreenResize, .position = scriptedScreen});
      if (replay) replay->PlayOn(scriptedScreen);
    }
    if (replay && !replay->NextFrame(*services->scriptedInput, elapsed)) break;
    renderer->SetScreenSize(window->width(), window->height());
    try {
      scene.Step(elapsed);
    } catch (const std::runtime_error& failure) {
      // The driver refused the frame's buffers (too little memory for the window's size).
      err << "rotwalker: drawing a frame of " << window->width() << "x" << window->height()
          << " pixels failed: " << failure.what() << "; a smaller --size may help.\n";
      renderer->RemoveOverlay(canvases);
      window->RemoveEventSink(forwarder);
      return 1;
    }
    drawCalls += renderer->stats().drawCalls;
    services->instruments->AfterFrame(scene, preferences);
    const bool screenshotDue = nextScreenshot < options.screenshotTimes.size() &&
                               scene.time().time >= options.screenshotTimes[nextScreenshot];
    if (screenshotDue) ++nextScreenshot;
    // A script's F12 reaches the scene's input, not the window's events.
    const bool scriptedF12 = scripted && services->input->GetKeyDown(Key::F12);
    if (window->TakeScreenshotRequest() || scriptedF12 || screenshotDue) {
      SaveScreenshot(game->dataDirectory, *window, out, err);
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
        << scene.time().frameCount / wall.count() << " frames per second, "
        << drawCalls / std::max<std::int64_t>(1, scene.time().frameCount)
        << " draw calls per frame\n";
  }
  const int code = services->instruments->Finish(scene, preferences, wall.count(), out, err);
  renderer->RemoveOverlay(canvases);
  window->RemoveEventSink(forwarder);
  return code;
}

}  // namespace rw
