/*
 * Opens an SDL window with an OpenGL context and turns SDL's event queue into a few flags that the
 * game loop reads. Open builds the SDL state step by step and hands it to the private constructor
 * once every step has succeeded; an early return lets the destructors undo what was done so far.
 * After that PumpEvents updates focus, size, close and screenshot state, and SwapBuffers shows the
 * drawn frame.
 */
#include "platform/rendering/window.h"

#include <SDL.h>
#include "platform/rendering/gl/gl_api.h"

#include <algorithm>
#include <string>
#include <utility>

namespace rw {

struct GameWindow::Sdl {
  struct WindowDeleter {
    void operator()(SDL_Window* window) const { SDL_DestroyWindow(window); }
  };
  struct ContextDeleter {
    void operator()(void* context) const { SDL_GL_DeleteContext(context); }
  };
  // Declared first so it is torn down last, after the window and context.
  struct VideoSubsystem {
    // Stays false when SDL_InitSubSystem fails, so the destructor only quits a subsystem that was
    // really started.
    bool started = false;
    ~VideoSubsystem() {
      if (started) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
  } video;
  std::unique_ptr<SDL_Window, WindowDeleter> window;
  // Members are destroyed in reverse order, so the context goes while its window still exists.
  std::unique_ptr<void, ContextDeleter> context;
};

std::unique_ptr<GameWindow> GameWindow::Open(const WindowOptions& options, std::string& error) {
  auto sdl = std::make_unique<Sdl>();
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    error = std::string("cannot start the video system: ") + SDL_GetError();
    return nullptr;
  }
  sdl->video.started = true;
  // Without a display SDL falls back to drawing off screen: an invisible game window that
  // nobody can close. Only someone who asked for that driver gets it.
  const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
  // A hidden window, or any value in SDL_VIDEODRIVER, lets these two drivers through.
  if (!options.hidden && (driver == "offscreen" || driver == "dummy") &&
      !SDL_getenv("SDL_VIDEODRIVER")) {
    error = "there is no display to open a window on (is DISPLAY or WAYLAND_DISPLAY set?)";
    return nullptr;
  }
#ifdef __EMSCRIPTEN__
  // WebGL 2.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
#else
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
#endif
  // SDL reads the GL attributes when it creates the window and context, so all of them must be set
  // before SDL_CreateWindow.
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);

  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  flags |= options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
  sdl->window.reset(SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                     SDL_WINDOWPOS_CENTERED, std::max(1, options.width),
                                     std::max(1, options.height), flags));
  if (!sdl->window) {
    error = std::string("cannot open a window: ") + SDL_GetError();
    return nullptr;
  }
  sdl->context.reset(SDL_GL_CreateContext(sdl->window.get()));
  if (!sdl->context) {
    error = std::string("cannot create an OpenGL 3.3 core context: ") + SDL_GetError();
    return nullptr;
  }
  // Applies to the current context, so it has to follow SDL_GL_CreateContext, which makes the new
  // one current.
  SDL_GL_SetSwapInterval(options.vsync ? 1 : 0);
  auto window = std::unique_ptr<GameWindow>(new GameWindow(std::move(sdl)));
  window->focused_ = !options.hidden;
  return window;
}

GameWindow::GameWindow(std::unique_ptr<Sdl> sdl) : sdl_(std::move(sdl)) {
  RefreshSize();
}

// Defaulted here because unique_ptr needs the complete Sdl type to delete it, and the header only
// declares it.
GameWindow::~GameWindow() = default;

void GameWindow::RefreshSize() {
  SDL_GL_GetDrawableSize(sdl_->window.get(), &width_, &height_);
  // Keeps both sizes at 1 or more, so a 0 by 0 drawable reads as 1 by 1 and callers can divide by
  // the height.
  width_ = std::max(1, width_);
  height_ = std::max(1, height_);
}

bool GameWindow::PumpEvents() {
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
    // A sink must not add or remove sinks from OnSdlEvent: changing the vector would invalidate
    // this loop's iterators.
    for (SdlEventSink* sink : sinks_) sink->OnSdlEvent(event);
    switch (event.type) {
      case SDL_QUIT:
        closeRequested_ = true;
        break;
      case SDL_KEYDOWN:
        // Holding the key down sends repeats, which are skipped so that one press makes one
        // request.
        if (event.key.keysym.sym == SDLK_F12 && !event.key.repeat) screenshotRequested_ = true;
        break;
      case SDL_WINDOWEVENT:
        switch (event.window.event) {
          case SDL_WINDOWEVENT_FOCUS_GAINED:
            focused_ = true;
            break;
          case SDL_WINDOWEVENT_FOCUS_LOST:
            focused_ = false;
            break;
          case SDL_WINDOWEVENT_MINIMIZED:
            minimised_ = true;
            break;
          case SDL_WINDOWEVENT_RESTORED:
          case SDL_WINDOWEVENT_MAXIMIZED:
            minimised_ = false;
            break;
          case SDL_WINDOWEVENT_SIZE_CHANGED:
            RefreshSize();
            break;
          case SDL_WINDOWEVENT_CLOSE:
            closeRequested_ = true;
            break;
          default:
            break;
        }
        break;
      default:
        break;
    }
  }
  // Nothing here clears the flag, so once closing is requested each later call returns false too.
  return !closeRequested_;
}

SDL_Window* GameWindow::sdlWindow() const {
  return sdl_->window.get();
}

void GameWindow::SwapBuffers() {
  SDL_GL_SwapWindow(sdl_->window.get());
}

// Stores a bare pointer without owning it, so a sink must be removed before it is destroyed.
// Adding one twice has no effect, so it still gets each event once.
void GameWindow::AddEventSink(SdlEventSink& sink) {
  if (std::find(sinks_.begin(), sinks_.end(), &sink) == sinks_.end()) sinks_.push_back(&sink);
}

void GameWindow::RemoveEventSink(SdlEventSink& sink) {
  std::erase(sinks_, &sink);
}

// Reads and clears the flag in one go; two presses before a call count as one request.
bool GameWindow::TakeScreenshotRequest() {
  return std::exchange(screenshotRequested_, false);
}

}  // namespace rw
