#pragma once

// An input backend driven by a timeline instead of a device: tests and autoplay queue
// key presses, taps, drags and mouse moves at points of real (unscaled) scene time.

#include <optional>
#include <vector>

#include "platform/input.h"

namespace rw {

class Scene;

/// Times are unscaled seconds since the scene started; an event is handed over at the
/// first frame whose poll happens at or after its time, so the default time 0 means "next
/// frame". Events of equal time keep the order they were queued in.
class ScriptedInput final : public InputBackend {
 public:
  /// Adds an Input driven by a new scripted backend to the scene; returns the backend.
  static ScriptedInput& Install(Scene& scene, Vector2 screenSize = Input::kDefaultScreenSize);

  void Drain(double realTime, std::vector<InputEvent>& out) override;
  void ApplyCursor(CursorLockMode lockMode, bool visible) override;
  /// Scripts stand for a phone unless told otherwise.
  bool HasTouchScreen() const override { return touchScreen; }

  bool touchScreen = true;

  void Queue(InputEvent event, double at = 0);
  /// Hands `event` over exactly as given, without the mouse's motion and moves worked out:
  /// what a recording replays is already what the game read.
  void QueueAsRead(InputEvent event, double at = 0);

  void KeyDown(Key key, double at = 0);
  void KeyUp(Key key, double at = 0);
  /// Down at `at`, up `holdSeconds` later (>= 0; 0 releases within the same frame).
  void KeyPress(Key key, double at = 0, double holdSeconds = 0);

  /// The pointer moves to `position`; like a real mouse the event carries the motion from
  /// the position before it (none for the first mouse event of the run).
  void MouseMoveTo(Vector2 position, double at = 0);
  /// A relative move, as a locked cursor reports it; the position does not change.
  void MouseMotion(Vector2 delta, double at = 0);
  /// A button goes down or up where the pointer is sent first, as a real mouse moves there.
  void MouseDown(MouseButton button, Vector2 position, double at = 0);
  void MouseUp(MouseButton button, Vector2 position, double at = 0);

  void TouchDown(int fingerId, Vector2 position, double at = 0);
  void TouchMove(int fingerId, Vector2 position, double at = 0);
  void TouchUp(int fingerId, Vector2 position, double at = 0);

  /// Presses and releases at one point: a touch for ids >= 0, a mouse button for ids
  /// below 0 (-1 left, -2 right, -3 middle).
  void Tap(int pointerId, Vector2 position, double at = 0, double holdSeconds = 0);
  /// The same, but as a real finger or button does: the release reaches the game no sooner
  /// than the frame after the press, however short the hold, so whatever watches the
  /// pointer from frame to frame (a fire stick, a hold button) sees it down.
  void TapLikeAFinger(int pointerId, Vector2 position, double at = 0, double holdSeconds = 0);
  /// Presses at `from`, moves in a straight line to `to` over `durationSeconds` (one move
  /// per frame) and releases there on the frame after its last move, as a finger comes to
  /// rest before it lifts, so the last move is seen by whoever tracks the finger.
  void Drag(int pointerId, Vector2 from, Vector2 to, double at, double durationSeconds);

  /// Nothing queued is still to come.
  bool finished() const { return events_.empty() && drags_.empty() && waitingDrags_.empty(); }
  CursorLockMode appliedLockMode() const { return lockMode_; }
  bool appliedCursorVisible() const { return cursorVisible_; }

 private:
  struct Timed {
    double at;
    long order;
    InputEvent event;
    bool relative = false;    // a locked-cursor move: the pointer stays where it is
    bool asRead = false;      // handed over untouched
    bool afterPress = false;  // a release held back while its press goes out this frame
  };
  /// The heap order of `events_`: the earliest, first queued, on top.
  static bool Later(const Timed& a, const Timed& b) {
    return a.at != b.at ? a.at > b.at : a.order > b.order;
  }
  struct DragMotion {
    int pointerId;
    Vector2 from, to;
    double start, duration;
    bool arrived = false;  // the last move went out; the release follows next frame
    long order = 0;        // when it was queued, among drags and events
  };
  static bool StartsLater(const DragMotion& a, const DragMotion& b) {
    return a.start != b.start ? a.start > b.start : a.order > b.order;
  }

  void Press(int pointerId, Vector2 position, double at);
  void Move(int pointerId, Vector2 position, double at);
  void Release(int pointerId, Vector2 position, double at, bool afterPress = false);
  void AdvanceDrags(double realTime);
  /// Hands `timed` over the way the mouse would report it: motion from the last position,
  /// and a move to where a button goes down or up.
  void HandOver(const Timed& timed, std::vector<InputEvent>& out);

  std::vector<Timed> events_;             // a heap by Later
  std::vector<DragMotion> drags_;         // started, in the order they were queued
  std::vector<DragMotion> waitingDrags_;  // a heap by StartsLater
  std::vector<int> pressedThisFrame_;     // pointers whose press Drain handed over
  std::vector<Timed> heldBack_;           // releases waiting for the next frame
  long nextOrder_ = 0;
  std::optional<Vector2> mousePosition_;  // as handed over; none before the first mouse event
  CursorLockMode lockMode_ = CursorLockMode::None;
  bool cursorVisible_ = true;
};

}  // namespace rw
