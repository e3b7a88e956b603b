/*
 * Turns a backend's raw events into the state that game code reads during a frame. PollInput
 * drives it: it drops the last frame's one-frame state, drains the backend, applies the events in
 * order and then eases the key axes. The getters only read what that poll left behind, so they
 * give the same answers until the next one. Named axes and buttons are looked up in the binding
 * tables and resolved to the same key and mouse states.
 */
#include "platform/input.h"

#include <algorithm>
#include <cmath>

#include "platform/input/bindings.h"
#include "platform/scene.h"

namespace rw {
namespace {

// Eased axes move at this many units per second, towards the keys and back to rest.
constexpr float kAxisSensitivity = 3.0f;
constexpr float kAxisGravity = 3.0f;

// Unused slots hold Key::Unknown and are skipped, so an axis with no keys reads as not pressed.
bool IsPressed(const std::array<Key, 2>& keys, auto held) {
  for (Key key : keys) {
    if (key != Key::Unknown && held(key)) return true;
  }
  return false;
}

}  // namespace

// `time_` is a reference, so the Time passed in must outlive this object. `easedAxes_` gets one
// slot per binding axis, mouse axes included, to keep the indices equal.
Input::Input(const Time& time, std::unique_ptr<InputBackend> backend, Vector2 screenSize)
    : time_(time),
      backend_(std::move(backend)),
      screenSize_(screenSize),
      easedAxes_(input_bindings::Axes().size()) {}

Input& Input::Install(Scene& scene, std::unique_ptr<InputBackend> backend, Vector2 screenSize) {
  return scene.AddSystem<Input>(scene.time(), std::move(backend), screenSize);
}

Input* Input::Of(const Scene& scene) {
  return scene.FindSystem<Input>();
}

void Input::PollInput() {
  // The order matters: Drain appends to the list that BeginFrame has just emptied, and the easing
  // must see the keys as this frame's events left them. Unscaled time keeps input independent of
  // the game's time scale.
  BeginFrame();
  backend_->Drain(time_.unscaledTime, frameEvents_);
  for (const InputEvent& event : frameEvents_) Apply(event);
  UpdateEasedAxes(time_.unscaledDeltaTime);
}

void Input::BeginFrame() {
  frameEvents_.clear();
  for (KeyState& key : keys_) key.down = key.up = false;
  for (KeyState& button : mouseButtons_) button.down = button.up = false;
  mouseDelta_ = {0, 0};
  mouseScroll_ = {0, 0};
  // Finished touches are removed here, not when the finger lifts, so that game code has one frame
  // to see them.
  std::erase_if(touches_, [](const Touch& touch) {
    return touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled;
  });
  for (Touch& touch : touches_) {
    // A finger that sends no event this frame stays Stationary; a move in Apply changes that.
    touch.phase = TouchPhase::Stationary;
    touch.deltaPosition = {0, 0};
  }
}

void Input::Apply(const InputEvent& event) {
  using Kind = InputEvent::Kind;
  auto press = [](KeyState& state) {
    // Without this, a repeated key-down event would report a new press while the key is held.
    if (state.held) return;  // key repeat
    state.held = true;
    state.down = true;
  };
  auto release = [](KeyState& state) {
    // A release with no press before it is ignored, such as the key-up that arrives after
    // FocusLost already let go of the key.
    if (!state.held) return;
    state.held = false;
    state.up = true;
  };
  auto findTouch = [&](int fingerId) -> Touch* {
    for (Touch& touch : touches_) {
      // Finished touches stay listed until the next frame, so they are passed over: a finger id
      // used again within the frame must find its new touch.
      if (touch.fingerId == fingerId && touch.phase != TouchPhase::Ended &&
          touch.phase != TouchPhase::Canceled) {
        return &touch;
      }
    }
    return nullptr;
  };
  switch (event.kind) {
    case Kind::KeyDown:
      if (event.key != Key::Unknown) press(keys_[static_cast<std::size_t>(event.key)]);
      break;
    case Kind::KeyUp:
      if (event.key != Key::Unknown) release(keys_[static_cast<std::size_t>(event.key)]);
      break;
    case Kind::MouseMove:
      mousePresent_ = true;
      mousePosition_ = event.position;
      // Motion is summed over the frame's events, while the position is simply the latest. The two
      // are separate, so motion counts even when the position stands still.
      mouseDelta_ += event.motion;
      break;
    case Kind::MouseButtonDown:
      mousePresent_ = true;
      mousePosition_ = event.position;
      press(mouseButtons_[static_cast<std::size_t>(event.button)]);
      break;
    case Kind::MouseButtonUp:
      mousePosition_ = event.position;
      release(mouseButtons_[static_cast<std::size_t>(event.button)]);
      break;
    case Kind::MouseWheel:
      mouseScroll_ += event.motion;
      break;
    case Kind::TouchDown:
      // A second down for the same finger means its up never came. The old touch is canceled so
      // that only one live touch has this id.
      if (Touch* stale = findTouch(event.fingerId)) stale->phase = TouchPhase::Canceled;
      touches_.push_back(Touch{event.fingerId, event.position, {0, 0}, TouchPhase::Began});
      break;
    case Kind::TouchMove:
      if (Touch* touch = findTouch(event.fingerId)) {
        // Each move adds its own step: from x 10 to 14 and then to 20 gives 4 + 6 = 10 for the
        // frame.
        touch->deltaPosition += event.position - touch->position;
        touch->position = event.position;
        // A touch that began this frame keeps Began even if it also moved, or its start would go
        // unseen.
        if (touch->phase != TouchPhase::Began) touch->phase = TouchPhase::Moved;
      }
      break;
    case Kind::TouchUp:
    case Kind::TouchCancel:
      if (Touch* touch = findTouch(event.fingerId)) {
        // The lift can carry a last movement, which is counted too. A finger that goes down and up
        // within one frame is listed only with its final phase; `frameEvents_` still holds both
        // events.
        touch->deltaPosition += event.position - touch->position;
        touch->position = event.position;
        touch->phase = event.kind == Kind::TouchUp ? TouchPhase::Ended : TouchPhase::Canceled;
      }
      break;
    case Kind::ScreenResize:
      // A size with a zero or negative side is ignored, and the last usable one stays.
      if (event.position.x > 0 && event.position.y > 0) screenSize_ = event.position;
      break;
    case Kind::FocusLost:
      ReleaseEverything();
      break;
  }
}

void Input::ReleaseEverything() {
  for (KeyState& key : keys_) {
    // `down` is kept, so a key pressed and then lost in the same frame still reports its press
    // along with the release.
    if (key.held) key = {false, key.down, true};
  }
  for (KeyState& button : mouseButtons_) {
    if (button.held) button = {false, button.down, true};
  }
  for (Touch& touch : touches_) {
    // A touch that already ended normally this frame keeps Ended; the others are canceled and
    // leave the list at the next poll.
    if (touch.phase != TouchPhase::Ended) touch.phase = TouchPhase::Canceled;
  }
}

// At 60 frames per second a step is 3 / 60 = 0.05, so a key held from rest brings the axis to 1 in
// about 20 frames, and letting go takes as long to return to 0.
void Input::UpdateEasedAxes(float deltaSeconds) {
  auto axes = input_bindings::Axes();
  for (std::size_t i = 0; i < axes.size(); ++i) {
    if (axes[i].source != input_bindings::AxisSource::Keys) continue;
    const float target = GetAxisRaw(axes[i].name);
    float& value = easedAxes_[i].value;
    // From 0.6 with the opposite key held, the product is -0.6, so the value drops to 0 and then
    // takes its first step to -0.05.
    if (target != 0 && value * target < 0) value = 0;  // reversing snaps through zero
    const float rate = target != 0 ? kAxisSensitivity : kAxisGravity;
    const float step = rate * deltaSeconds;
    // Lands exactly on the target when it is within one step; otherwise the value would swing
    // around it.
    if (std::abs(target - value) <= step) {
      value = target;
    } else {
      value += target > value ? step : -step;
    }
  }
}

bool Input::GetKey(Key key) const {
  return StateOf(key).held;
}
// A key tapped within one frame has `down` and `up` both set and `held` false, so code that checks
// GetKey alone misses it.
bool Input::GetKeyDown(Key key) const {
  return StateOf(key).down;
}
bool Input::GetKeyUp(Key key) const {
  return StateOf(key).up;
}

bool Input::GetMouseButton(MouseButton button) const {
  return StateOf(button).held;
}
bool Input::GetMouseButtonDown(MouseButton button) const {
  return StateOf(button).down;
}
bool Input::GetMouseButtonUp(MouseButton button) const {
  return StateOf(button).up;
}

float Input::GetAxisRaw(std::string_view name) const {
  using input_bindings::AxisSource;
  const int index = input_bindings::FindAxis(name);
  if (index < 0) {
    input_bindings::ReportUnknown("axis", name);
    return 0;
  }
  const input_bindings::Axis& axis = input_bindings::Axes()[static_cast<std::size_t>(index)];
  switch (axis.source) {
    case AxisSource::MouseX:
      return mouseDelta_.x * kMouseAxisScale;
    case AxisSource::MouseY:
      return mouseDelta_.y * kMouseAxisScale;
    case AxisSource::ScrollWheel:
      return mouseScroll_.y * kMouseAxisScale;
    case AxisSource::Keys:
      break;
  }
  auto held = [this](Key key) { return GetKey(key); };
  // Opposite directions held together cancel out: 1 - 1 = 0. Two keys of the same direction still
  // give 1.
  return (IsPressed(axis.positive, held) ? 1.0f : 0.0f) -
         (IsPressed(axis.negative, held) ? 1.0f : 0.0f);
}

float Input::GetAxis(std::string_view name) const {
  const int index = input_bindings::FindAxis(name);
  // Mouse axes must go to GetAxisRaw, as their eased slots are never updated and stay 0. Unknown
  // names go there too, to be reported and read as 0.
  if (index < 0 || input_bindings::Axes()[static_cast<std::size_t>(index)].source !=
                       input_bindings::AxisSource::Keys) {
    return GetAxisRaw(name);
  }
  return easedAxes_[static_cast<std::size_t>(index)].value;
}

template <class Pick>
bool Input::ButtonState(std::string_view name, Pick pick) const {
  const input_bindings::Button* button = input_bindings::FindButton(name);
  if (!button) {
    input_bindings::ReportUnknown("button", name);
    return false;
  }
  // Each key counts by itself: pressing Right Shift while Left Shift is held makes
  // GetButtonDown("Sprint") true again.
  for (Key key : button->keys) {
    if (key != Key::Unknown && pick(StateOf(key))) return true;
  }
  // The optional is tested first, because a button without a mouse binding has nothing to look up.
  return button->mouse && pick(StateOf(*button->mouse));
}

bool Input::GetButton(std::string_view name) const {
  return ButtonState(name, [](const KeyState& state) { return state.held; });
}
bool Input::GetButtonDown(std::string_view name) const {
  return ButtonState(name, [](const KeyState& state) { return state.down; });
}
bool Input::GetButtonUp(std::string_view name) const {
  return ButtonState(name, [](const KeyState& state) { return state.up; });
}

void Input::SetCursorLockState(CursorLockMode mode) {
  // The backend is told only of real changes, so this can be called every frame. Lock and
  // visibility are passed on together.
  if (mode == lockMode_) return;
  lockMode_ = mode;
  backend_->ApplyCursor(lockMode_, cursorVisible_);
}

void Input::SetCursorVisible(bool visible) {
  if (visible == cursorVisible_) return;
  cursorVisible_ = visible;
  backend_->ApplyCursor(lockMode_, cursorVisible_);
}

}  // namespace rw
