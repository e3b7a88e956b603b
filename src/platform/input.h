#pragma once

// Keyboard, mouse and touch input as the game reads it once per frame: what is held, what
// went down or up this frame, where the pointers are, named axes and buttons, and the
// cursor lock. A backend (the window's events, or a script) feeds it raw events.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/math.h"
#include "platform/scene/scene_system.h"

namespace rw {

class Scene;
struct Time;

enum class Key : std::uint8_t {
  Unknown,
  A,
  B,
  C,
  D,
  E,
  F,
  G,
  H,
  I,
  J,
  K,
  L,
  M,
  N,
  O,
  P,
  Q,
  R,
  S,
  T,
  U,
  V,
  W,
  X,
  Y,
  Z,
  Digit0,
  Digit1,
  Digit2,
  Digit3,
  Digit4,
  Digit5,
  Digit6,
  Digit7,
  Digit8,
  Digit9,
  Space,
  Escape,
  Enter,
  Tab,
  Backspace,
  Delete,
  LeftShift,
  RightShift,
  LeftControl,
  RightControl,
  LeftAlt,
  RightAlt,
  Up,
  Down,
  Left,
  Right,
  F1,
  F2,
  F3,
  F4,
  F5,
  F6,
  F7,
  F8,
  F9,
  F10,
  F11,
  F12,
  Count
};

/// The key's name as scripts and messages write it ("R", "Escape", "LeftShift", "F12").
std::string_view KeyName(Key key);
/// The key with that name (case-insensitive), or nothing.
std::optional<Key> KeyFromName(std::string_view name);

enum class MouseButton : std::uint8_t { Left, Right, Middle };
inline constexpr int kMouseButtonCount = 3;

/// The UI pointer id of a mouse button: -1 left, -2 right, -3 middle.
constexpr int MousePointerId(MouseButton button) {
  return -1 - static_cast<int>(button);
}

enum class TouchPhase : std::uint8_t { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;             ///< >= 0, the lowest id free when the finger went down
  Vector2 position{0, 0};       ///< pixels, origin bottom-left
  Vector2 deltaPosition{0, 0};  ///< pixels moved this frame
  TouchPhase phase = TouchPhase::Began;
};

enum class CursorLockMode : std::uint8_t { None, Locked };

/// One raw event from a backend. Positions are pixels with the origin at the bottom-left.
struct InputEvent {
  enum class Kind : std::uint8_t {
    KeyDown,
    KeyUp,
    MouseMove,  ///< `position` is the new pointer position, `motion` the relative move
    MouseButtonDown,
    MouseButtonUp,
    MouseWheel,  ///< `motion` holds the scroll amount, y up
    TouchDown,
    TouchMove,
    TouchUp,
    TouchCancel,
    ScreenResize,  ///< `position` holds the new screen size in pixels
    FocusLost,     ///< the window lost the keyboard: everything held is released
  };
  Kind kind = Kind::KeyDown;
  Key key = Key::Unknown;
  MouseButton button = MouseButton::Left;
  int fingerId = 0;
  Vector2 position{0, 0};
  Vector2 motion{0, 0};
};

/// Where raw events come from. Input drains it once per frame.
class InputBackend {
 public:
  virtual ~InputBackend() = default;
  /// Appends, oldest first, the events due by `realTime` (unscaled seconds since the scene
  /// started) that were not handed over yet.
  virtual void Drain(double realTime, std::vector<InputEvent>& out) = 0;
  /// Makes the platform cursor match the game's wish.
  virtual void ApplyCursor(CursorLockMode lockMode, bool visible) {
    (void)lockMode;
    (void)visible;
  }
  /// Whether the device has a touch screen; a desktop with only mouse and keyboard has not,
  /// and its levels start in the keyboard-and-mouse controls.
  virtual bool HasTouchScreen() const { return false; }
};

/// The frame's input. Add one to a scene (`Input::Install`) and reach it from components
/// with `Input::Of(scene())`; a scene without one reads as "no input".
class Input final : public SceneSystem {
 public:
  Input(const Time& time, std::unique_ptr<InputBackend> backend,
        Vector2 screenSize = kDefaultScreenSize);

  static constexpr Vector2 kDefaultScreenSize{1920, 1080};
  /// Mouse axes report pixels moved this frame times this.
  static constexpr float kMouseAxisScale = 0.1f;

  /// Adds an Input fed by `backend` to the scene.
  static Input& Install(Scene& scene, std::unique_ptr<InputBackend> backend,
                        Vector2 screenSize = kDefaultScreenSize);
  /// The scene's input, or null.
  static Input* Of(const Scene& scene);

  void PollInput() override;

  // Keys.
  bool GetKey(Key key) const;      ///< held
  bool GetKeyDown(Key key) const;  ///< went down this frame
  bool GetKeyUp(Key key) const;    ///< was released this frame

  // Mouse.
  Vector2 mousePosition() const { return mousePosition_; }
  /// Pixels moved this frame, y up; also reported while the cursor is locked.
  Vector2 mouseDelta() const { return mouseDelta_; }
  Vector2 mouseScrollDelta() const { return mouseScroll_; }
  bool mousePresent() const { return mousePresent_; }
  bool GetMouseButton(MouseButton button) const;
  bool GetMouseButtonDown(MouseButton button) const;
  bool GetMouseButtonUp(MouseButton button) const;

  // Touches, in the order the fingers went down. A finger lifted this frame is still
  // listed, with phase Ended, until the next frame.
  int touchCount() const { return static_cast<int>(touches_.size()); }
  /// Index from 0 to touchCount() - 1.
  const Touch& GetTouch(int index) const { return touches_.at(static_cast<std::size_t>(index)); }
  const std::vector<Touch>& touches() const { return touches_; }

  // Named axes: "Horizontal" (A/D, Left/Right), "Vertical" (S/W, Down/Up), "Mouse X",
  // "Mouse Y" (mouse motion times kMouseAxisScale, y up), "Mouse ScrollWheel".
  // Named buttons: "Sprint" (Shift), "Fire1" (left mouse, Left Control), "Fire2" (right
  // mouse, Left Alt), "Jump" (Space), "Cancel" (Escape), "Submit" (Enter).
  // An unknown name reads 0 / false and is reported once in the log.

  /// Eases towards the keys' direction (3 units per second, snapping through zero when
  /// reversed); mouse axes are never eased.
  float GetAxis(std::string_view name) const;
  /// -1, 0 or 1 for key axes.
  float GetAxisRaw(std::string_view name) const;
  bool GetButton(std::string_view name) const;
  bool GetButtonDown(std::string_view name) const;
  bool GetButtonUp(std::string_view name) const;

  // Cursor.
  CursorLockMode cursorLockState() const { return lockMode_; }
  void SetCursorLockState(CursorLockMode mode);
  bool cursorVisible() const { return cursorVisible_; }
  void SetCursorVisible(bool visible);

  /// The screen (window drawable) size in pixels.
  Vector2 screenSize() const { return screenSize_; }

  /// The raw events applied at this frame's poll, in order; the UI event system reads
  /// pointer presses, moves and releases from these so even a press and release within
  /// one frame is seen.
  const std::vector<InputEvent>& frameEvents() const { return frameEvents_; }

  InputBackend& backend() const { return *backend_; }

 private:
  struct KeyState {
    bool held = false, down = false, up = false;
  };
  struct AxisState {
    float value = 0;
  };

  void BeginFrame();
  void Apply(const InputEvent& event);
  void ReleaseEverything();
  void UpdateEasedAxes(float deltaSeconds);
  const KeyState& StateOf(Key key) const { return keys_[static_cast<std::size_t>(key)]; }
  const KeyState& StateOf(MouseButton button) const {
    return mouseButtons_[static_cast<std::size_t>(button)];
  }
  template <class Pick>
  bool ButtonState(std::string_view name, Pick pick) const;

  const Time& time_;
  std::unique_ptr<InputBackend> backend_;
  Vector2 screenSize_;
  std::array<KeyState, static_cast<std::size_t>(Key::Count)> keys_{};
  std::array<KeyState, kMouseButtonCount> mouseButtons_{};
  Vector2 mousePosition_{0, 0};
  Vector2 mouseDelta_{0, 0};
  Vector2 mouseScroll_{0, 0};
  bool mousePresent_ = false;
  std::vector<Touch> touches_;
  std::vector<AxisState> easedAxes_;
  std::vector<InputEvent> frameEvents_;
  CursorLockMode lockMode_ = CursorLockMode::None;
  bool cursorVisible_ = true;
};

}  // namespace rw
