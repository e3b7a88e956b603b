/*
 * Checks how pointer movement becomes a turn of the body and a tilt of the camera, and how keys
 * and buttons lock or free the cursor. The fixture hands both transforms to Init, then Look stores
 * a movement in lookAxis and calls LookRotation, as one frame of play would. Yaw is read from the
 * body and pitch from the camera, its child. The cursor test stands apart with its own world and
 * scripted input.
 */
#include <gtest/gtest.h>

#include "controls/mouse_look.h"
#include "platform/input/scripted_input.h"
#include "support/world.h"

namespace rw {
namespace {

class MouseLookTest : public ::testing::Test {
 protected:
  // Init comes before any Look. With a sensitivity of 0.25, 100 px make 25 degrees, and lockCursor
  // is off so that these tests leave the cursor out.
  MouseLookTest() {
    look.XSensitivity = look.YSensitivity = 0.25f;
    look.lockCursor = false;
    look.Init(body.transform, camera.transform);
  }

  void Look(Vector2 delta) {
    look.lookAxis = delta;
    look.LookRotation(body.transform, camera.transform);
  }
  float Pitch() const {
    // Positive looks down, negative up; -90 is straight up.
    const Vector3 forward = camera.transform.localRotation * kForward;
    // Rounding can push forward.y slightly beyond 1, where asin gives NaN, hence the clamp.
    return -glm::degrees(std::asin(std::clamp(forward.y, -1.0f, 1.0f)));
  }

  testing::World world;
  SceneObject& body = world.Create("Body");
  SceneObject& camera = world.Create("Camera", &body);
  MouseLook look;
};

// Turns add up across calls: yaw goes 25 - 10 = 15, and pitch goes -25 + 15 = -10.
TEST_F(MouseLookTest, DragTurnsBySensitivityDegreesPerPixel) {
  Look({100, 0});
  EXPECT_NEAR(body.transform.eulerAngles().y, 25, 1e-3f);
  Look({0, 100});  // dragging up looks up
  EXPECT_NEAR(Pitch(), -25, 1e-3f);
  Look({-40, -60});
  EXPECT_NEAR(body.transform.eulerAngles().y, 15, 1e-3f);
  EXPECT_NEAR(Pitch(), -10, 1e-3f);
}

// Ten drags ask for 250 degrees upwards but stop at -90. One drag back then gives -90 + 25 = -65,
// which would fail if the surplus had been stored.
TEST_F(MouseLookTest, PitchStopsAtStraightUpAndStraightDown) {
  for (int frame = 0; frame < 10; ++frame) Look({0, 100});
  EXPECT_NEAR(Pitch(), -90, 0.05f);  // asin is coarse near the poles
  Look({0, -100});                   // turns back at once, with no wound-up excess
  EXPECT_NEAR(Pitch(), -65, 1e-2f);
  for (int frame = 0; frame < 20; ++frame) Look({0, -100});
  EXPECT_NEAR(Pitch(), 90, 0.05f);
}

// With w scaled to 1, x is the tangent of half the angle: 80 degrees is cut to 45, so x is about
// 0.414. Such a quaternion is not of unit length, so the inside case is normalized before its
// angle is measured.
TEST_F(MouseLookTest, ClampScalesTheRotationToUnitW) {
  look.MinimumX = -30;
  look.MaximumX = 45;
  const Quaternion clamped = look.ClampRotationAroundXAxis(AngleAxis(80, kRight));
  EXPECT_FLOAT_EQ(clamped.w, 1);
  EXPECT_NEAR(2 * glm::degrees(std::atan(clamped.x)), 45, 1e-3f);
  const Quaternion inside = look.ClampRotationAroundXAxis(AngleAxis(-20, kRight));
  EXPECT_NEAR(Angle(glm::normalize(inside), AngleAxis(-20, kRight)), 0, 1e-2f);
}

// Compares whole rotations because Pitch cannot tell 100 degrees up from 80: asin folds back past
// the vertical.
TEST_F(MouseLookTest, WithoutTheClampTheViewTurnsOver) {
  look.clampVerticalRotation = false;
  Look({0, 400});
  EXPECT_NEAR(Angle(camera.transform.localRotation, AngleAxis(-100, kRight)), 0, 1e-2f);
}

TEST_F(MouseLookTest, SmoothingEasesByTheFractionOfTheFrame) {
  look.smooth = true;
  // Smoothing depends on the frame time, so a frame has to pass before Look.
  world.Step();    // a frame time of 1/60 s
  Look({120, 0});  // target 30 degrees, eased by 5 / 60 of the way
  // 30 * 5 / 60 is 2.5 degrees after one call.
  EXPECT_NEAR(body.transform.eulerAngles().y, 30 * 5.0f / 60, 1e-2f);
}

TEST(MouseLookCursorTest, EscapeReleaseUnlocksAndLeftButtonReleaseLocks) {
  testing::World world;
  ScriptedInput& script = ScriptedInput::Install(world.scene());
  Input& input = *Input::Of(world.scene());
  MouseLook look;
  // The cursor is already locked after the first update, with no click needed. Later on, a step
  // runs between scripting an event and UpdateCursorLock, so that the event has reached the input.
  world.Step();
  look.UpdateCursorLock(input);
  EXPECT_EQ(input.cursorLockState(), CursorLockMode::Locked);
  EXPECT_FALSE(input.cursorVisible());

  script.KeyPress(Key::Escape, world.time().unscaledTime);
  world.Step();
  look.UpdateCursorLock(input);
  EXPECT_EQ(input.cursorLockState(), CursorLockMode::None);
  EXPECT_TRUE(input.cursorVisible());

  script.Tap(MousePointerId(MouseButton::Left), {10, 10}, world.time().unscaledTime);
  world.Step();
  look.UpdateCursorLock(input);
  EXPECT_EQ(input.cursorLockState(), CursorLockMode::Locked);

  // Turning the lock off frees the cursor at once, without another UpdateCursorLock.
  look.SetCursorLock(false, &input);
  EXPECT_EQ(input.cursorLockState(), CursorLockMode::None);
  EXPECT_TRUE(input.cursorVisible());
}

}  // namespace
}  // namespace rw
