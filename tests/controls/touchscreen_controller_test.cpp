/*
 * Checks how the controller feeds the first-person body from either the move stick and look field
 * or the keyboard and mouse, and how it switches between the two and handles the cursor. The
 * components are wired by hand without HUD rectangles, so most tests set the stick's state
 * directly or press keys, step, and read the body's axes and run flag. The last test leaves the
 * controller out and drives the sprint button with a real finger.
 */
#include "controls/touchscreen_controller.h"
#include "controls/fixed_joystick.h"
#include "controls/fixed_touch_field.h"
#include "controls/rigidbody_first_person_controller.h"
#include "controls/touch_buttons.h"
#include "hud_fixture.h"

namespace rw::testing {
namespace {

class TouchscreenControllerTest : public HudTest {
 protected:
  // The body's own cursor locking is switched off so that the cursor state read by the tests comes
  // from the controller.
  TouchscreenControllerTest() {
    body = &ui.world.Create("Player").AddComponent<RigidbodyFirstPersonController>();
    body->mouseLook.lockCursor = false;
    stick = &ui.world.Create("MoveStick").AddComponent<FixedJoystick>();
    stick->playerController = Ref<RigidbodyFirstPersonController>(body);
    field = &ui.world.Create("LookField").AddComponent<FixedTouchField>();
    controller = &ui.world.Create("Controls").AddComponent<TouchscreenController>();
    controller->moveJoystick = Ref<FixedJoystick>(stick);
    controller->touchField = Ref<FixedTouchField>(field);
    controller->fps = Ref<RigidbodyFirstPersonController>(body);
  }

  // The scene's Input holds the cursor state to be checked, whereas ui.input is the scripted
  // device that feeds it.
  Input& input() { return *Input::Of(ui.scene()); }

  RigidbodyFirstPersonController* body = nullptr;
  FixedJoystick* stick = nullptr;
  FixedTouchField* field = nullptr;
  TouchscreenController* controller = nullptr;
};

TEST_F(TouchscreenControllerTest, TouchModeCopiesTheStickAndTheLookDrag) {
  stick->input = {0.3f, -0.8f};
  // Puts the field by hand into the state of a mouse press at (100, 100), so the move below is a
  // drag of (12, -5).
  field->Pressed = true;
  field->PointerId = -1;
  field->PointerOld = {100, 100};
  ui.input.MouseMoveTo({112, 95}, now());
  Step();
  // The look field may tick before or after the controller: the drag arrives within a frame.
  Step();
  EXPECT_EQ(body->RunAxis, Vector2(0.3f, -0.8f));
  EXPECT_EQ(body->mouseLook.lookAxis, field->TouchDist);
  EXPECT_TRUE(stick->enabled);
}

TEST_F(TouchscreenControllerTest, KeyboardModeWalksInsideTheSprintEdgeAndSprintsOnShift) {
  // Touch mode is the start here, so one press of T moves to keyboard and mouse.
  ui.input.KeyPress(Key::T, now());
  ui.input.KeyDown(Key::W, now());
  ui.input.KeyDown(Key::D, now());
  ui.input.MouseMotion({20, -4}, now());
  Step();
  EXPECT_FALSE(controller->useTouch);
  EXPECT_FALSE(stick->enabled);
  // Each axis is capped on its own at 0.99; a diagonal is not scaled down.
  EXPECT_EQ(body->RunAxis, Vector2(0.99f, 0.99f));
  // The look axis is the mouse travel times the axis scale times a sensitivity of 7.5.
  EXPECT_NEAR(body->mouseLook.lookAxis.x, 20 * Input::kMouseAxisScale * 7.5f, 1e-4f);
  EXPECT_NEAR(body->mouseLook.lookAxis.y, -4 * Input::kMouseAxisScale * 7.5f, 1e-4f);

  ui.input.KeyDown(Key::LeftShift, now());
  Step();
  // Shift lifts the axes to the full 1 in the same frame, but the run flag follows only after a
  // delay that ends within the next 0.25 s.
  EXPECT_EQ(body->RunAxis, Vector2(1, 1));
  EXPECT_FALSE(body->movementSettings.run);
  ui.world.StepSeconds(0.25);
  EXPECT_TRUE(body->movementSettings.run);

  ui.input.KeyUp(Key::LeftShift, now());
  Step();
  EXPECT_FALSE(body->movementSettings.run);
  // Waits as long again to show that no delayed sprint is left over after the release.
  ui.world.StepSeconds(0.25);
  EXPECT_FALSE(body->movementSettings.run);
}

TEST_F(TouchscreenControllerTest, TSwitchesBackToTouchAndReenablesTheStick) {
  ui.input.KeyPress(Key::T, now());
  Step();
  ui.input.KeyPress(Key::T, now());
  Step();
  EXPECT_TRUE(controller->useTouch);
  EXPECT_TRUE(stick->enabled);
}

TEST_F(TouchscreenControllerTest, EFreesTheCursorAndRCapturesIt) {
  // Captures first, so that the release by E is seen as a real change of state.
  ui.input.KeyPress(Key::R, now());
  Step();
  EXPECT_EQ(input().cursorLockState(), CursorLockMode::Locked);
  EXPECT_FALSE(input().cursorVisible());
  ui.input.KeyPress(Key::E, now());
  Step();
  EXPECT_EQ(input().cursorLockState(), CursorLockMode::None);
  EXPECT_TRUE(input().cursorVisible());
}

TEST_F(TouchscreenControllerTest, KeyboardModeFromTheStartCapturesTheCursor) {
  // Set before the first step, so the capture has to come from starting in this mode and not from
  // a key.
  controller->useTouch = false;
  Step();
  EXPECT_EQ(input().cursorLockState(), CursorLockMode::Locked);
}

TEST_F(TouchscreenControllerTest, DesktopWithoutTouchScreenStartsWithMouseAndKeyboard) {
  ui.input.touchScreen = false;
  Step();
  EXPECT_FALSE(controller->useTouch);
  EXPECT_FALSE(stick->enabled);
  EXPECT_EQ(input().cursorLockState(), CursorLockMode::Locked);
  // T still offers touch mode by hand, even with no touch screen present.
  ui.input.KeyPress(Key::T, now());
  Step();
  EXPECT_TRUE(controller->useTouch);
}

TEST_F(HudTest, SprintButtonSprintsWhileAFingerRestsOnIt) {
  auto* body = &ui.world.Create("Player").AddComponent<RigidbodyFirstPersonController>();
  auto& button =
      ui.Element("Sprint", {1600, 600}, {200, 200}).object().AddComponent<SprintButton>();
  button.playerController = Ref<RigidbodyFirstPersonController>(body);
  // Lands left of the button, which spans x from 1600 to 1800, so the sprint has to start from
  // sliding in and not from the press.
  ui.input.TouchDown(0, {1000, 700}, now());
  Step();
  EXPECT_FALSE(body->movementSettings.run);
  ui.input.TouchMove(0, {1700, 700}, now());  // slides onto the button
  Step(2);
  EXPECT_TRUE(body->movementSettings.run);
  ui.input.TouchMove(0, {1300, 700}, now());
  Step(2);
  EXPECT_FALSE(body->movementSettings.run);
  ui.input.TouchMove(0, {1700, 700}, now());
  // Slides in and lifts 0.05 s later; the release has to stop the sprint just as sliding off did.
  ui.input.TouchUp(0, {1700, 700}, now() + 0.05);
  Step(6);
  EXPECT_FALSE(button.sprinting);
  EXPECT_FALSE(body->movementSettings.run);
}

}  // namespace
}  // namespace rw::testing
