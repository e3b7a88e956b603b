#include "web/app/browser_runner.h"

#include <SDL.h>
#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <stdexcept>

#include "app/dump.h"
#include "app/game_services.h"
#include "app/scene_services.h"
#include "platform/input/sdl_input.h"
#include "platform/rendering.h"
#include "platform/rendering/gl_backend.h"
#include "platform/rendering/window.h"
#include "platform/scene.h"
#include "platform/ui/ui_pass.h"
#include "state/preference_keys.h"
#include "web/app/device_quality.h"

namespace rw {
namespace {

constexpr const char* kCanvas = "#canvas";

struct CssSize {
  int width = 0;
  int height = 0;
};

CssSize CanvasCssSize() {
  double width = 0, height = 0;
  emscripten_get_element_css_size(kCanvas, &width, &height);
  return {std::max(1, static_cast<int>(std::lround(width))),
          std::max(1, static_cast<int>(std::lround(height)))};
}

class InputForwarder final : public SdlEventSink {
 public:
  explicit InputForwarder(SdlInput& input) : input_(input) {}
  void OnSdlEvent(const SDL_Event& event) override { input_.Handle(event); }

 private:
  SdlInput& input_;
};

// Everything a running page keeps: the browser calls back into it once per animation frame
// for as long as the page is open, so it is never taken down.
struct BrowserGame {
  std::unique_ptr<GameServices> game;
  std::unique_ptr<GameWindow> window;
  std::unique_ptr<Scene> scene;
  std::unique_ptr<InputForwarder> forwarder;
  std::unique_ptr<SceneServices> services;
  std::unique_ptr<UiPass> canvases;
  CssSize css;
  double lastFrame = 0;
  bool firstStart = false;  // the store had not been set up when the page opened
};

// The page fills the browser's window; the canvas follows it when the phone turns.
void FollowCanvasSize(BrowserGame& page) {
  const CssSize css = CanvasCssSize();
  if (css.width == page.css.width && css.height == page.css.height) return;
  page.css = css;
  SDL_SetWindowSize(page.window->sdlWindow(), css.width, css.height);
}

// The first start settles the graphics quality for this device once the menu has written
// the first-run values; a player's later choice stays.
void PickDeviceQuality(BrowserGame& page) {
  if (!page.firstStart || !page.game->preferences.HasKey(keys::kFirstTimeSetup)) return;
  page.firstStart = false;
  page.game->preferences.SetInt(keys::kGraphicsQuality,
                                DeviceGraphicsQuality(std::min(page.css.width, page.css.height)));
}

void RunFrame(void* argument) {
  BrowserGame& page = *static_cast<BrowserGame*>(argument);
  page.window->PumpEvents();
  FollowCanvasSize(page);
  const double now = emscripten_get_now();
  const float elapsed = static_cast<float>((now - page.lastFrame) / 1000.0);
  page.lastFrame = now;
  Renderer& renderer = *page.services->renderer;
  renderer.SetScreenSize(page.window->width(), page.window->height());
  try {
    page.scene->Step(elapsed);
  } catch (const std::runtime_error& failure) {
    emscripten_log(EM_LOG_ERROR, "rotwalker: drawing a frame failed: %s", failure.what());
    emscripten_cancel_main_loop();
    return;
  }
  page.services->instruments->AfterFrame(*page.scene, page.game->preferences);
  PickDeviceQuality(page);
  EM_ASM(Module['onFrame']());
}

BrowserGame* runningPage = nullptr;

}  // namespace

// The page's black-box view for bug reports and tests: the --dump snapshot of the scene as
// it is now (visible texts and UI rectangles in drawing-buffer pixels, the player, the
// store), as JSON text that stays valid until the next call.
extern "C" EMSCRIPTEN_KEEPALIVE const char* rotwalker_snapshot() {
  static std::string text;
  if (!runningPage) return "null";
  RunDump dump;
  dump.Capture(*runningPage->scene, runningPage->game->preferences);
  text = dump.Text();
  return text.c_str();
}

int StartInBrowser(const Options& options, std::ostream& out, std::ostream& err) {
  auto page = std::make_unique<BrowserGame>();
  page->game = GameServices::Open(options, err);
  if (!page->game) return 1;
  page->firstStart = !page->game->preferences.HasKey(keys::kFirstTimeSetup);

  page->css = CanvasCssSize();
  WindowOptions windowOptions;
  windowOptions.width = page->css.width;
  windowOptions.height = page->css.height;
  std::string windowError;
  page->window = GameWindow::Open(windowOptions, windowError);
  if (!page->window) {
    err << "rotwalker: " << windowError << "\n";
    return 1;
  }
  page->scene = std::make_unique<Scene>(options.seed);
  SceneDevices devices;
  try {
    devices.renderBackend = MakeGlBackend();
  } catch (const std::runtime_error& failure) {
    err << "rotwalker: the renderer cannot start: " << failure.what() << "\n";
    return 1;
  }
  devices.audio = AudioOutput::kDevice;
  auto sdlInput = std::make_unique<SdlInput>(page->window->sdlWindow());
  page->forwarder = std::make_unique<InputForwarder>(*sdlInput);
  page->window->AddEventSink(*page->forwarder);
  devices.screenSize = sdlInput->drawableSize();
  devices.input = std::move(sdlInput);
  page->services =
      SetUpSceneServices(*page->scene, std::move(devices), *page->game, options, out, err);
  if (!page->services) return 2;
  page->services->renderer->SetScreenSize(page->window->width(), page->window->height());
  page->canvases = std::make_unique<UiPass>(*page->scene);
  page->services->renderer->AddOverlay(*page->canvases);
  if (const int code =
          StartFirstScene(*page->services->loader, page->game->preferences, options, err)) {
    return code;
  }
  page->lastFrame = emscripten_get_now();
  // The browser paces the frames (the display's rate) and keeps calling for the page's life.
  runningPage = page.release();
  emscripten_set_main_loop_arg(RunFrame, runningPage, 0, false);
  return 0;
}

}  // namespace rw
