#pragma once

// The window's input backend: the windowed runner hands every SDL event to `Handle`, and
// the frame's Input drains what it translated. Only the runner includes this header.
//
//   auto backend = std::make_unique<SdlInput>(gameWindow.sdlWindow());
//   gameWindow.AddEventSink(*backend);  // PumpEvents hands it every event; remove it
//                                       // before the scene (which owns it) goes
//   const Vector2 size = backend->drawableSize();
//   Input::Install(scene, std::move(backend), size);
//
// Positions become drawable pixels with y up; touch fingers get the lowest free id from 0;
// mouse events SDL makes up from touches (and touches from the mouse) are dropped; key
// repeats are ignored; losing focus releases everything held.

#include <cstdint>
#include <map>
#include <vector>

#include "platform/input.h"
#include "platform/rendering/window.h"

namespace rw {

class SdlInput final : public InputBackend, public SdlEventSink {
 public:
  /// `window` is used for its size (touch coordinates are fractions of it) and for the
  /// cursor lock; it must outlive this backend.
  explicit SdlInput(SDL_Window* window);

  /// Translates one event; events that are not input are ignored.
  void Handle(const SDL_Event& event);
  void OnSdlEvent(const SDL_Event& event) override { Handle(event); }

  void Drain(double realTime, std::vector<InputEvent>& out) override;
  void ApplyCursor(CursorLockMode lockMode, bool visible) override;
  bool HasTouchScreen() const override;

  /// The drawable size in pixels, as the Input's screen size should start.
  Vector2 drawableSize() const { return drawable_; }

 private:
  void RefreshSize();
  /// Window coordinates (points, y down) to screen pixels (y up).
  Vector2 ToScreen(float x, float y) const;
  int FingerIdFor(std::int64_t sdlFinger);

  SDL_Window* window_;
  Vector2 windowSize_{1, 1};
  Vector2 drawable_{1, 1};
  std::map<std::int64_t, int> fingers_;  // SDL finger -> small id, lowest free first
  std::vector<InputEvent> pending_;
};

}  // namespace rw
