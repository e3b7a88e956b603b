/*
 * Feeds scripted events to Input and checks what it reports frame by frame. A test queues events
 * on ScriptedInput, each with an optional due time, and world.Step then advances a frame in which
 * the events that have come due are polled. Queries such as GetKeyDown or GetTouch describe the
 * latest frame, so they must follow the Step whose result they check. An event without a time is
 * picked up by the next Step.
 */
#include <gtest/gtest.h>

#include "platform/input.h"
#include "platform/input/scripted_input.h"
#include "platform/log.h"
#include "support/world.h"

namespace rw {
namespace {

using testing::World;

// Due times are mostly given as half frames, so that rounding can't move an event into a
// neighbouring frame. Polls happen at 1, 2, 3 frames and so on: an event due at 1.5 arrives with
// the second.
constexpr float kFrame = 1.0f / 60.0f;

class InputTest : public ::testing::Test {
 protected:
  World world{kFrame};
  // Members are initialised in declaration order, and both references are taken from the world's
  // scene, so world has to stay first.
  ScriptedInput& script = ScriptedInput::Install(world.scene());
  Input& input = *Input::Of(world.scene());

  struct KeyFrame {
    bool down, held, up;
  };
  KeyFrame Read(Key key) const {
    return {input.GetKeyDown(key), input.GetKey(key), input.GetKeyUp(key)};
  }
};

TEST_F(InputTest, KeyIsDownForOneFrameHeldUntilReleasedAndUpForOneFrame) {
  script.KeyDown(Key::R);
  script.KeyUp(Key::R, 3.5 * kFrame);  // due at the poll of the fourth frame

  const KeyFrame expected[] = {
      {true, true, false},    // went down
      {false, true, false},   // held
      {false, true, false},   // held
      {false, false, true},   // released
      {false, false, false},  // idle
  };
  for (const KeyFrame& frame : expected) {
    world.Step();
    // Adds the frame number to a failure message, which tells the rows of the table apart.
    SCOPED_TRACE(world.time().frameCount);
    KeyFrame seen = Read(Key::R);
    EXPECT_EQ(seen.down, frame.down);
    EXPECT_EQ(seen.held, frame.held);
    EXPECT_EQ(seen.up, frame.up);
  }
}

TEST_F(InputTest, PressAndReleaseWithinOneFrameStillReportsBoth) {
  // Both halves of the press fall into one poll. Down and up record that a change happened, while
  // GetKey gives the state left at the end, which is released.
  script.KeyPress(Key::Q);
  world.Step();
  EXPECT_TRUE(input.GetKeyDown(Key::Q));
  EXPECT_TRUE(input.GetKeyUp(Key::Q));
  EXPECT_FALSE(input.GetKey(Key::Q));
}

TEST_F(InputTest, RawKeyAxesCombineOppositeKeys) {
  script.KeyDown(Key::D);
  script.KeyDown(Key::W);
  world.Step();
  EXPECT_EQ(input.GetAxisRaw("Horizontal"), 1.0f);
  EXPECT_EQ(input.GetAxisRaw("Vertical"), 1.0f);

  // Left works on the same axis as A, so D and Left add up to 1 - 1 = 0. Down takes over from W on
  // the vertical axis and gives -1.
  script.KeyDown(Key::Left);  // both directions held cancel out
  script.KeyUp(Key::W);
  script.KeyDown(Key::Down);
  world.Step();
  EXPECT_EQ(input.GetAxisRaw("Horizontal"), 0.0f);
  EXPECT_EQ(input.GetAxisRaw("Vertical"), -1.0f);
}

TEST_F(InputTest, EasedAxisRisesAtThreeUnitsPerSecondAndSnapsWhenReversed) {
  script.KeyDown(Key::D);
  world.Step(6);  // 0.1 s
  // Six frames of 1/60 s at 3 units per second give 0.3. The 30 frames after that would add 1.5,
  // so the value stops at its limit of 1.
  EXPECT_NEAR(input.GetAxis("Horizontal"), 0.3f, 1e-4f);
  world.Step(30);
  EXPECT_EQ(input.GetAxis("Horizontal"), 1.0f);

  script.KeyUp(Key::D);
  script.KeyDown(Key::A);
  world.Step();
  // On reversal the axis drops to 0 before it moves: one frame gives -3/60 = -0.05. Easing down
  // from 1 would still read 0.95.
  EXPECT_NEAR(input.GetAxis("Horizontal"), -0.05f, 1e-4f);
}

TEST_F(InputTest, MouseAxesReportThisFramesMotionOnly) {
  script.MouseMotion({40, -20});
  script.MouseMotion({10, 0});
  world.Step();
  // The motions of one frame are summed, 40 + 10 = 50, and the axis gives a tenth of that. Unlike
  // key axes it isn't eased, so it is back at 0 after a frame without motion.
  EXPECT_FLOAT_EQ(input.GetAxis("Mouse X"), 5.0f);
  EXPECT_FLOAT_EQ(input.GetAxisRaw("Mouse Y"), -2.0f);
  EXPECT_EQ(input.mouseDelta(), Vector2(50, -20));
  world.Step();
  EXPECT_EQ(input.GetAxis("Mouse X"), 0.0f);
}

TEST_F(InputTest, NamedButtonsFollowTheDesktopMapping) {
  script.KeyDown(Key::LeftShift);
  script.MouseDown(MouseButton::Right, {10, 10});
  world.Step();
  EXPECT_TRUE(input.GetButton("Sprint"));
  EXPECT_TRUE(input.GetButtonDown("Fire2"));
  EXPECT_FALSE(input.GetButton("Fire1"));

  script.MouseDown(MouseButton::Left, {10, 10});
  script.MouseUp(MouseButton::Right, {10, 10});
  // The buttons change over within one frame, and the release shows up both under the mapped name
  // and on the mouse button itself.
  world.Step();
  EXPECT_TRUE(input.GetButton("Fire1"));
  EXPECT_TRUE(input.GetButtonUp("Fire2"));
  EXPECT_TRUE(input.GetMouseButtonUp(MouseButton::Right));
}

TEST_F(InputTest, UnknownNamesReadAsNothingAndAreReportedOnce) {
  log::LogCapture capture;
  EXPECT_EQ(input.GetAxis("Throttle"), 0.0f);
  EXPECT_FALSE(input.GetButton("Throttle"));
  EXPECT_EQ(input.GetAxisRaw("Throttle"), 0.0f);
  // Three queries leave two lines: GetAxis and GetAxisRaw share one report for an unknown axis,
  // while buttons keep their own.
  ASSERT_EQ(capture.lines().size(), 2u);
  EXPECT_EQ(capture.lines()[0].text, "input: no axis named \"Throttle\"");
  EXPECT_EQ(capture.lines()[1].text, "input: no button named \"Throttle\"");
}

TEST_F(InputTest, TouchesListInPressOrderWithPhasesAndEndedStaysOneFrame) {
  script.TouchDown(0, {100, 100});
  script.TouchDown(1, {500, 300}, 1.5 * kFrame);
  world.Step();
  ASSERT_EQ(input.touchCount(), 1);
  EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Began);

  world.Step();
  ASSERT_EQ(input.touchCount(), 2);
  EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Stationary);
  EXPECT_EQ(input.GetTouch(1).fingerId, 1);
  EXPECT_EQ(input.GetTouch(1).phase, TouchPhase::Began);

  // Finger 0 goes from (100, 100) to (130, 90), hence the delta of (30, -10). Finger 1 lifts in
  // the same frame but stays listed, so that its Ended phase can be read.
  script.TouchMove(0, {130, 90});
  script.TouchUp(1, {510, 300});
  world.Step();
  EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Moved);
  EXPECT_EQ(input.GetTouch(0).deltaPosition, Vector2(30, -10));
  EXPECT_EQ(input.GetTouch(1).phase, TouchPhase::Ended);

  world.Step();
  ASSERT_EQ(input.touchCount(), 1);
  EXPECT_EQ(input.GetTouch(0).fingerId, 0);
}

TEST_F(InputTest, DragMovesOncePerFrameAndLiftsTheFrameAfterItsLastMove) {
  // 100 units over four frames make 25 per frame, so x is 25 after one step and 75 after three.
  script.Drag(0, {0, 0}, {100, 0}, 0, 4 * kFrame);
  world.Step();  // t = 1 frame: pressed and a quarter of the way
  ASSERT_EQ(input.touchCount(), 1);
  EXPECT_NEAR(input.GetTouch(0).position.x, 25.0f, 1e-3f);
  world.Step(2);
  EXPECT_NEAR(input.GetTouch(0).position.x, 75.0f, 1e-3f);
  world.Step();
  // The last move stands a frame on its own, so whoever tracks the finger sees it.
  EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Moved);
  EXPECT_EQ(input.GetTouch(0).position, Vector2(100, 0));
  // The final position has been reached, but the lift is still waiting for the next frame.
  EXPECT_FALSE(script.finished());
  world.Step();
  EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Ended);
  EXPECT_EQ(input.GetTouch(0).deltaPosition, Vector2(0, 0));
  EXPECT_TRUE(script.finished());
}

TEST_F(InputTest, ScriptedMouseReportsMotionLikeTheDevice) {
  script.MouseMoveTo({100, 100}, 0.5 * kFrame);
  script.MouseMoveTo({130, 90}, 1.5 * kFrame);
  script.MouseDown(MouseButton::Left, {150, 90}, 2.5 * kFrame);
  // MouseMotion is relative: it shows in mouseDelta and leaves mousePosition at the place of the
  // last press.
  script.MouseMotion({5, 5}, 3.5 * kFrame);
  world.Step();
  EXPECT_EQ(input.mouseDelta(), Vector2(0, 0)) << "the first report has no earlier position";
  world.Step();
  EXPECT_EQ(input.mouseDelta(), Vector2(30, -10));
  world.Step();
  EXPECT_EQ(input.mouseDelta(), Vector2(20, 0)) << "the pointer moves to where it presses";
  EXPECT_TRUE(input.GetMouseButtonDown(MouseButton::Left));
  world.Step();
  EXPECT_EQ(input.mouseDelta(), Vector2(5, 5));
  EXPECT_EQ(input.mousePosition(), Vector2(150, 90)) << "a locked cursor stays put";
}

TEST_F(InputTest, LosingFocusReleasesHeldKeys) {
  script.KeyDown(Key::W);
  world.Step();
  script.Queue({.kind = InputEvent::Kind::FocusLost});
  // No key release was queued, so the up edge must come from the loss of focus itself.
  world.Step();
  EXPECT_FALSE(input.GetKey(Key::W));
  EXPECT_TRUE(input.GetKeyUp(Key::W));
}

TEST_F(InputTest, CursorChangesReachTheBackend) {
  input.SetCursorLockState(CursorLockMode::Locked);
  input.SetCursorVisible(false);
  // No Step lies in between: the changes reach the backend during the calls.
  EXPECT_EQ(script.appliedLockMode(), CursorLockMode::Locked);
  EXPECT_FALSE(script.appliedCursorVisible());
}

TEST(KeyNames, ReadBackCaseInsensitively) {
  for (Key key : {Key::R, Key::Escape, Key::F12, Key::LeftShift, Key::Digit7}) {
    EXPECT_EQ(KeyFromName(KeyName(key)), key);
  }
  EXPECT_EQ(KeyFromName("escape"), Key::Escape);
  EXPECT_EQ(KeyFromName("NoSuchKey"), std::nullopt);
}

}  // namespace
}  // namespace rw
