/*
 * Plays a script of input events back to the game frame by frame. The public calls reduce to timed
 * entries in a heap, and drags wait in a second heap until their start time. On each frame Drain
 * first turns running drags into timed moves and releases, then pops what is due and passes it
 * through HandOver, which fills in mouse motion from the last known position. One counter numbers
 * events and drags alike, so entries of equal time keep a fixed order. Time passed to Drain is
 * expected not to run backwards.
 */
#include "platform/input/scripted_input.h"

#include <algorithm>
#include <optional>

#include "platform/scene.h"

namespace rw {
namespace {

// Maps -1 to button 0, -2 to button 1 and -3 to button 2. Ids outside the range are clamped, so 0
// or above gives button 0 and a very low id gives the last button.
MouseButton ButtonOfPointer(int pointerId) {
  return static_cast<MouseButton>(std::clamp(-1 - pointerId, 0, kMouseButtonCount - 1));
}

/// The pointer a press or release belongs to, or none for other events.
std::optional<int> PointerOf(const InputEvent& event) {
  switch (event.kind) {
    case InputEvent::Kind::TouchDown:
    case InputEvent::Kind::TouchUp:
      return event.fingerId;
    case InputEvent::Kind::MouseButtonDown:
    case InputEvent::Kind::MouseButtonUp:
      return MousePointerId(event.button);
    // Moves and keys have no pointer here, so Drain neither records them as presses nor holds them
    // back.
    default:
      return std::nullopt;
  }
}

}  // namespace

ScriptedInput& ScriptedInput::Install(Scene& scene, Vector2 screenSize) {
  auto backend = std::make_unique<ScriptedInput>();
  // The reference is taken before the move because the unique_ptr is null afterwards. The object
  // itself stays at the same address, so the reference holds for as long as the new owner keeps
  // the backend.
  ScriptedInput& scripted = *backend;
  Input::Install(scene, std::move(backend), screenSize);
  return scripted;
}

void ScriptedInput::Queue(InputEvent event, double at) {
  // The order number breaks ties in time, which a heap alone would not keep in queueing order.
  // push_heap expects the new entry at the back.
  events_.push_back({at, nextOrder_++, event});
  std::push_heap(events_.begin(), events_.end(), Later);
}

void ScriptedInput::QueueAsRead(InputEvent event, double at) {
  events_.push_back({at, nextOrder_++, event, false, true});
  std::push_heap(events_.begin(), events_.end(), Later);
}

void ScriptedInput::Drain(double realTime, std::vector<InputEvent>& out) {
  // Must come before the loop: the moves and releases it queues are stamped with this frame's time
  // and so go out in this same call.
  AdvanceDrags(realTime);
  pressedThisFrame_.clear();
  // A heap ordered by time, then by queueing: each frame pays only for what falls due.
  while (!events_.empty() && events_.front().at <= realTime) {
    std::pop_heap(events_.begin(), events_.end(), Later);
    // Refers to the entry pop_heap moved to the back, and stays valid until pop_back because
    // nothing is added to the events in between.
    const Timed& due = events_.back();
    const std::optional<int> pointer = PointerOf(due.event);
    const bool press = due.event.kind == InputEvent::Kind::TouchDown ||
                       due.event.kind == InputEvent::Kind::MouseButtonDown;
    // With a tap like a finger at 0 and no hold, press and release are both due in the first
    // frame. The press is recorded first, so the release finds its pointer here and waits for the
    // next frame.
    if (due.afterPress && pointer &&
        std::find(pressedThisFrame_.begin(), pressedThisFrame_.end(), *pointer) !=
            pressedThisFrame_.end()) {
      // Kept in a separate list because the release is still due: put straight back into the heap,
      // it would be popped again by this loop without end.
      heldBack_.push_back(due);
    } else {
      if (press && pointer) pressedThisFrame_.push_back(*pointer);
      HandOver(due, out);
    }
    events_.pop_back();
  }
  for (Timed& held : heldBack_) {
    // Held releases get the current time but keep their order numbers, so they stay in sequence
    // among themselves and are due at the next Drain.
    held.at = realTime;
    events_.push_back(held);
    std::push_heap(events_.begin(), events_.end(), Later);
  }
  heldBack_.clear();
}

void ScriptedInput::AdvanceDrags(double realTime) {
  // Drags still to come wait in a heap, so a long script costs nothing until they start.
  while (!waitingDrags_.empty() && waitingDrags_.front().start <= realTime) {
    std::pop_heap(waitingDrags_.begin(), waitingDrags_.end(), StartsLater);
    // Started drags move in the order they were queued, whenever each started.
    const DragMotion& started = waitingDrags_.back();
    drags_.insert(std::upper_bound(
                      drags_.begin(), drags_.end(), started,
                      [](const DragMotion& a, const DragMotion& b) { return a.order < b.order; }),
                  started);
    waitingDrags_.pop_back();
  }
  // A drag due now turns into timed events first, so it interleaves with the rest by time.
  for (auto it = drags_.begin(); it != drags_.end();) {
    // Tested before moving, so the release comes one frame after the final move. Both calls below
    // add to the events, not to the drags, so the iterator stays valid.
    if (it->arrived) {
      Release(it->pointerId, it->to, realTime);
      it = drags_.erase(it);
      continue;
    }
    const double end = it->start + it->duration;
    // A drag from x 0 to 100 starting at 1 and lasting 2 seconds is at 50 when the time is 2. At
    // 3.5 the ratio 1.25 is capped to 1, giving exactly 100. A zero duration skips the division
    // and arrives at once.
    const float progress =
        it->duration > 0 ? static_cast<float>(std::min(1.0, (realTime - it->start) / it->duration))
                         : 1.0f;
    Move(it->pointerId, it->from + (it->to - it->from) * progress, realTime);
    it->arrived = realTime >= end;
    ++it;
  }
}

void ScriptedInput::HandOver(const Timed& timed, std::vector<InputEvent>& out) {
  InputEvent event = timed.event;
  // The event goes out unchanged, but its mouse position is still remembered so that later
  // scripted moves measure their motion from it.
  if (timed.asRead) {
    if (event.kind == InputEvent::Kind::MouseMove ||
        event.kind == InputEvent::Kind::MouseButtonDown ||
        event.kind == InputEvent::Kind::MouseButtonUp) {
      mousePosition_ = event.position;
    }
    out.push_back(event);
    return;
  }
  switch (event.kind) {
    case InputEvent::Kind::MouseMove:
      if (timed.relative) {
        event.position = mousePosition_.value_or(event.position);
      } else if (event.motion == Vector2{0, 0} && mousePosition_) {
        event.motion = event.position - *mousePosition_;
      }
      mousePosition_ = event.position;
      break;
    case InputEvent::Kind::MouseButtonDown:
    case InputEvent::Kind::MouseButtonUp:
      // An empty optional differs from any position, so a button that is the first mouse event
      // also sends a move, with zero motion.
      if (mousePosition_ != event.position) {
        const Vector2 motion = mousePosition_ ? event.position - *mousePosition_ : Vector2{0, 0};
        out.push_back(
            {.kind = InputEvent::Kind::MouseMove, .position = event.position, .motion = motion});
        mousePosition_ = event.position;
      }
      break;
    default:
      break;
  }
  out.push_back(event);
}

void ScriptedInput::ApplyCursor(CursorLockMode lockMode, bool visible) {
  lockMode_ = lockMode;
  cursorVisible_ = visible;
}

void ScriptedInput::KeyDown(Key key, double at) {
  Queue({.kind = InputEvent::Kind::KeyDown, .key = key}, at);
}

void ScriptedInput::KeyUp(Key key, double at) {
  Queue({.kind = InputEvent::Kind::KeyUp, .key = key}, at);
}

void ScriptedInput::KeyPress(Key key, double at, double holdSeconds) {
  KeyDown(key, at);
  // A negative hold counts as 0. The release then shares the press's time and follows it by order
  // number.
  KeyUp(key, at + std::max(0.0, holdSeconds));
}

void ScriptedInput::MouseMoveTo(Vector2 position, double at) {
  // The button is irrelevant here: Move treats any negative id as the mouse and drops the number.
  Move(MousePointerId(MouseButton::Left), position, at);
}

void ScriptedInput::MouseMotion(Vector2 delta, double at) {
  events_.push_back(
      {at, nextOrder_++, {.kind = InputEvent::Kind::MouseMove, .motion = delta}, true});
  std::push_heap(events_.begin(), events_.end(), Later);
}

void ScriptedInput::MouseDown(MouseButton button, Vector2 position, double at) {
  Press(MousePointerId(button), position, at);
}

void ScriptedInput::MouseUp(MouseButton button, Vector2 position, double at) {
  Release(MousePointerId(button), position, at);
}

void ScriptedInput::TouchDown(int fingerId, Vector2 position, double at) {
  // A negative finger id becomes 0, since Press would otherwise take it for a mouse button.
  Press(std::max(0, fingerId), position, at);
}

void ScriptedInput::TouchMove(int fingerId, Vector2 position, double at) {
  Move(std::max(0, fingerId), position, at);
}

void ScriptedInput::TouchUp(int fingerId, Vector2 position, double at) {
  Release(std::max(0, fingerId), position, at);
}

void ScriptedInput::Tap(int pointerId, Vector2 position, double at, double holdSeconds) {
  Press(pointerId, position, at);
  Release(pointerId, position, at + std::max(0.0, holdSeconds));
}

void ScriptedInput::TapLikeAFinger(int pointerId, Vector2 position, double at, double holdSeconds) {
  Press(pointerId, position, at);
  Release(pointerId, position, at + std::max(0.0, holdSeconds), true);
}

void ScriptedInput::Drag(int pointerId, Vector2 from, Vector2 to, double at,
                         double durationSeconds) {
  Press(pointerId, from, at);
  waitingDrags_.push_back(
      {pointerId, from, to, at, std::max(0.0, durationSeconds), false, nextOrder_++});
  std::push_heap(waitingDrags_.begin(), waitingDrags_.end(), StartsLater);
}

void ScriptedInput::Press(int pointerId, Vector2 position, double at) {
  if (pointerId >= 0) {
    Queue({.kind = InputEvent::Kind::TouchDown, .fingerId = pointerId, .position = position}, at);
    return;
  }
  Queue({.kind = InputEvent::Kind::MouseButtonDown,
         .button = ButtonOfPointer(pointerId),
         .position = position},
        at);
}

void ScriptedInput::Move(int pointerId, Vector2 position, double at) {
  if (pointerId >= 0) {
    Queue({.kind = InputEvent::Kind::TouchMove, .fingerId = pointerId, .position = position}, at);
    return;
  }
  Queue({.kind = InputEvent::Kind::MouseMove, .position = position}, at);
}

void ScriptedInput::Release(int pointerId, Vector2 position, double at, bool afterPress) {
  const InputEvent event = pointerId >= 0 ? InputEvent{.kind = InputEvent::Kind::TouchUp,
                                                       .fingerId = pointerId,
                                                       .position = position}
                                          : InputEvent{.kind = InputEvent::Kind::MouseButtonUp,
                                                       .button = ButtonOfPointer(pointerId),
                                                       .position = position};
  events_.push_back({at, nextOrder_++, event, false, false, afterPress});
  std::push_heap(events_.begin(), events_.end(), Later);
}

}  // namespace rw
