#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// SDL's event type, so event consumers can be declared without SDL's headers.
union SDL_Event;
struct SDL_Window;

namespace rw {

/// Receives every SDL event the window pumps, before the window reacts to it itself.
/// The input system is one; it sees keys, mouse, touch and focus changes.
class SdlEventSink {
 public:
  virtual ~SdlEventSink() = default;
  virtual void OnSdlEvent(const SDL_Event& event) = 0;
};

struct WindowOptions {
  std::string title = "Rotwalker";
  int width = 1280;         ///< pixels, > 0
  int height = 720;         ///< pixels, > 0
  bool fullscreen = false;  ///< desktop-sized borderless full screen
  bool hidden = false;      ///< for tests and benchmarks: a context without showing a window
  bool vsync = true;
};

/// An SDL window with an OpenGL 3.3 core context made current on this thread.
class GameWindow {
 public:
  /// The window, or a message saying why there is none (no display, no GL 3.3).
  static std::unique_ptr<GameWindow> Open(const WindowOptions& options, std::string& error);
  ~GameWindow();
  GameWindow(const GameWindow&) = delete;
  GameWindow& operator=(const GameWindow&) = delete;

  /// Hands every pending event to the sinks and tracks quit, focus and size. Returns
  /// false once the window has been asked to close.
  bool PumpEvents();
  void SwapBuffers();

  void AddEventSink(SdlEventSink& sink);
  void RemoveEventSink(SdlEventSink& sink);

  /// Drawable pixels, which may exceed the window's size on high-density screens.
  int width() const { return width_; }
  int height() const { return height_; }
  bool hasFocus() const { return focused_; }
  bool minimised() const { return minimised_; }
  bool closeRequested() const { return closeRequested_; }
  /// For the SDL input backend (cursor lock, window size); valid while this lives.
  SDL_Window* sdlWindow() const;
  /// True once per press of F12 since the last call.
  bool TakeScreenshotRequest();

 private:
  struct Sdl;
  explicit GameWindow(std::unique_ptr<Sdl> sdl);
  void RefreshSize();

  std::unique_ptr<Sdl> sdl_;
  std::vector<SdlEventSink*> sinks_;
  int width_ = 0, height_ = 0;
  bool focused_ = true;
  bool minimised_ = false;
  bool closeRequested_ = false;
  bool screenshotRequested_ = false;
};

/// Writes RGBA8 pixels (rows bottom-up) as a PNG into a new file in `directory`:
/// `<stem>.png`, or `<stem>-2.png`, `<stem>-3.png`, ... when the name is taken. Never
/// replaces or follows what is already there. Returns the file, or empty with `error` set.
std::filesystem::path WriteNewPng(const std::filesystem::path& directory, const std::string& stem,
                                  int width, int height,
                                  const std::vector<std::uint8_t>& rgbaBottomUp,
                                  std::string& error);

/// Writes RGBA8 pixels (rows bottom-up) as a PNG. Returns false with `error` set.
bool WritePng(const std::string& path, int width, int height,
              const std::vector<std::uint8_t>& rgbaBottomUp, std::string& error);

}  // namespace rw
