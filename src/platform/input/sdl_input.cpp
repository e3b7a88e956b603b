/*
 * Translates SDL events into the game's own input events and buffers them until the next frame.
 * Handle converts keys, buttons, positions and finger ids as events arrive and appends the results
 * to a pending list, which Drain hands over in arrival order and empties. Coordinate conversion
 * depends on the cached window and drawable sizes, which are read at construction and again when
 * the window changes size.
 */
#include "platform/input/sdl_input.h"

#include <SDL.h>

#include <algorithm>

namespace rw {
namespace {

// Works on keycodes, which follow the keyboard layout, not on physical key positions. The three
// range cases need A to Z, Digit0 to Digit9 and F1 to F12 to be consecutive in Key, as they are in
// SDL: SDLK_c is 2 past SDLK_a and so becomes Key::A plus 2.
Key KeyOf(SDL_Keycode code) {
  if (code >= SDLK_a && code <= SDLK_z) {
    return static_cast<Key>(static_cast<int>(Key::A) + (code - SDLK_a));
  }
  if (code >= SDLK_0 && code <= SDLK_9) {
    return static_cast<Key>(static_cast<int>(Key::Digit0) + (code - SDLK_0));
  }
  if (code >= SDLK_F1 && code <= SDLK_F12) {
    return static_cast<Key>(static_cast<int>(Key::F1) + (code - SDLK_F1));
  }
  switch (code) {
    case SDLK_SPACE:
      return Key::Space;
    case SDLK_ESCAPE:
      return Key::Escape;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return Key::Enter;
    case SDLK_TAB:
      return Key::Tab;
    case SDLK_BACKSPACE:
      return Key::Backspace;
    case SDLK_DELETE:
      return Key::Delete;
    case SDLK_LSHIFT:
      return Key::LeftShift;
    case SDLK_RSHIFT:
      return Key::RightShift;
    case SDLK_LCTRL:
      return Key::LeftControl;
    case SDLK_RCTRL:
      return Key::RightControl;
    case SDLK_LALT:
      return Key::LeftAlt;
    case SDLK_RALT:
      return Key::RightAlt;
    case SDLK_UP:
      return Key::Up;
    case SDLK_DOWN:
      return Key::Down;
    case SDLK_LEFT:
      return Key::Left;
    case SDLK_RIGHT:
      return Key::Right;
    default:
      return Key::Unknown;
  }
}

bool ButtonOf(Uint8 sdlButton, MouseButton& button) {
  switch (sdlButton) {
    case SDL_BUTTON_LEFT:
      button = MouseButton::Left;
      return true;
    case SDL_BUTTON_RIGHT:
      button = MouseButton::Right;
      return true;
    case SDL_BUTTON_MIDDLE:
      button = MouseButton::Middle;
      return true;
    default:
      // Other buttons leave the output unset, so the caller must check the result before reading
      // it.
      return false;
  }
}

}  // namespace

SdlInput::SdlInput(SDL_Window* window) : window_(window) {
  RefreshSize();
}

void SdlInput::RefreshSize() {
  // Without a window both sizes keep their initial 1 by 1.
  if (!window_) return;
  int w = 1, h = 1, dw = 1, dh = 1;
  SDL_GetWindowSize(window_, &w, &h);
  SDL_GL_GetDrawableSize(window_, &dw, &dh);
  // At least 1 in both directions, because the conversions divide by the window size.
  windowSize_ = {std::max(1, w), std::max(1, h)};
  drawable_ = {std::max(1, dw), std::max(1, dh)};
}

Vector2 SdlInput::ToScreen(float x, float y) const {
  // With an 800x600 window and a 1600x1200 drawable the scale is 2, so the point (100, 50) becomes
  // (200, 1100).
  const Vector2 scale = drawable_ / windowSize_;
  return {x * scale.x, drawable_.y - y * scale.y};
}

// Returns the finger's existing id or claims the smallest unused one. With fingers 0, 1 and 2
// down, lifting 0 means the next new finger gets 0 while the others keep their ids.
int SdlInput::FingerIdFor(std::int64_t sdlFinger) {
  if (auto found = fingers_.find(sdlFinger); found != fingers_.end()) return found->second;
  int id = 0;
  auto taken = [&](int candidate) {
    return std::any_of(fingers_.begin(), fingers_.end(),
                       [&](const auto& entry) { return entry.second == candidate; });
  };
  while (taken(id)) ++id;
  fingers_[sdlFinger] = id;
  return id;
}

void SdlInput::Handle(const SDL_Event& event) {
  using Kind = InputEvent::Kind;
  switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      if (event.key.repeat) return;
      Key key = KeyOf(event.key.keysym.sym);
      if (key == Key::Unknown) return;
      pending_.push_back(
          {.kind = event.type == SDL_KEYDOWN ? Kind::KeyDown : Kind::KeyUp, .key = key});
      return;
    }
    case SDL_MOUSEMOTION: {
      if (event.motion.which == SDL_TOUCH_MOUSEID) return;  // already seen as a touch
      const Vector2 scale = drawable_ / windowSize_;
      pending_.push_back(
          {.kind = Kind::MouseMove,
           .position = ToScreen(float(event.motion.x), float(event.motion.y)),
           .motion = {float(event.motion.xrel) * scale.x, -float(event.motion.yrel) * scale.y}});
      return;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      MouseButton button;
      if (event.button.which == SDL_TOUCH_MOUSEID || !ButtonOf(event.button.button, button)) {
        return;
      }
      pending_.push_back(
          {.kind = event.type == SDL_MOUSEBUTTONDOWN ? Kind::MouseButtonDown : Kind::MouseButtonUp,
           .button = button,
           .position = ToScreen(float(event.button.x), float(event.button.y))});
      return;
    }
    case SDL_MOUSEWHEEL:
      if (event.wheel.which == SDL_TOUCH_MOUSEID) return;
      pending_.push_back(
          {.kind = Kind::MouseWheel, .motion = {event.wheel.preciseX, event.wheel.preciseY}});
      return;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      if (event.tfinger.touchId == SDL_MOUSE_TOUCHID) return;  // a mouse posing as a touch
      // SDL gives touches as fractions of the window with y down, so y 0.25 on a 1200 pixel
      // drawable becomes 900.
      const Vector2 position{event.tfinger.x * drawable_.x, (1.0f - event.tfinger.y) * drawable_.y};
      const int id = FingerIdFor(event.tfinger.fingerId);
      Kind kind = event.type == SDL_FINGERDOWN ? Kind::TouchDown
                  : event.type == SDL_FINGERUP ? Kind::TouchUp
                                               : Kind::TouchMove;
      // Erased after the id was read, so the release still carries it while the number becomes
      // free for the next finger.
      if (kind == Kind::TouchUp) fingers_.erase(event.tfinger.fingerId);
      pending_.push_back({.kind = kind, .fingerId = id, .position = position});
      return;
    }
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
        // Refreshed first, so the resize event carries the new size and later positions are
        // converted with it.
        RefreshSize();
        pending_.push_back({.kind = Kind::ScreenResize, .position = drawable_});
      } else if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
        pending_.push_back({.kind = Kind::FocusLost});
      }
      return;
    default:
      return;
  }
}

void SdlInput::Drain(double realTime, std::vector<InputEvent>& out) {
  (void)realTime;
  out.insert(out.end(), pending_.begin(), pending_.end());
  pending_.clear();
}

bool SdlInput::HasTouchScreen() const {
  return SDL_GetNumTouchDevices() > 0;
}

void SdlInput::ApplyCursor(CursorLockMode lockMode, bool visible) {
  // Only Locked turns on relative mode; any other lock mode turns it off.
  SDL_SetRelativeMouseMode(lockMode == CursorLockMode::Locked ? SDL_TRUE : SDL_FALSE);
  // A locked cursor is hidden even when the game asks for it to be visible.
  SDL_ShowCursor(visible && lockMode != CursorLockMode::Locked ? SDL_ENABLE : SDL_DISABLE);
}

}  // namespace rw
