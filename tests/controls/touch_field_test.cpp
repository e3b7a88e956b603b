/*
 * Checks that the look field turns pointer travel into a per-frame delta while passing presses on
 * to whatever it covers. Touches enter through ui.input, a step delivers them, and the results are
 * read from the field's public state and from the event lines that logged objects leave for
 * TakeLines(). That log also fixes the order in which the covered elements receive their events.
 */
#include "controls/fixed_touch_field.h"
#include "hud_fixture.h"

namespace rw::testing {
namespace {

// The right half of the screen is the look field; beneath it lie the fire joystick's hit area
// (tagged, its events go to a separate stick object) and a plain button.
class TouchFieldTest : public HudTest {
 protected:
  // The look field spans x from 960 to 1920 and covers both other elements. The fire stick has no
  // rectangle of its own, so a touch reaches it only through shootJoystickObject.
  TouchFieldTest() {
    Image& fireArea = ui.Element("FireArea", {1500, 100}, {300, 300});
    fireArea.object().SetTag("ShootJoystick");
    ui.Logged(fireArea);
    ui.Logged(ui.Element("Reload", {1100, 700}, {200, 200}));
    field =
        &ui.Element("LookField", {960, 0}, {960, 1080}).object().AddComponent<FixedTouchField>();
    SceneObject& stick = ui.world.Create("FireStick");
    ui.Logged(stick.AddComponent<Component>());
    field->shootJoystickObject = Ref<SceneObject>(&stick);
  }

  FixedTouchField* field = nullptr;
};

TEST_F(TouchFieldTest, NoFingerNoTurn) {
  Step(3);
  EXPECT_FALSE(field->Pressed);
  EXPECT_EQ(field->TouchDist, Vector2(0, 0));
}

TEST_F(TouchFieldTest, DeltaIsTheFingerTravelOfEachFrame) {
  ui.input.TouchDown(0, {1200, 300}, now());
  Step();
  EXPECT_TRUE(field->Pressed);
  // The first frame has no earlier position to measure from, so landing must not make the view
  // jump.
  EXPECT_EQ(field->TouchDist, Vector2(0, 0));
  ui.input.TouchMove(0, {1230, 290}, now());
  Step();
  // (1230 - 1200, 290 - 300) = (30, -10), the travel since the last frame and not since the touch
  // began.
  EXPECT_EQ(field->TouchDist, Vector2(30, -10));
  Step();  // a still finger
  EXPECT_EQ(field->TouchDist, Vector2(0, 0));
  ui.input.TouchMove(0, {1250, 350}, now());
  Step();
  EXPECT_EQ(field->TouchDist, Vector2(20, 60));
  ui.input.TouchUp(0, {1250, 350}, now());
  Step();
  EXPECT_FALSE(field->Pressed);
  EXPECT_EQ(field->TouchDist, Vector2(0, 0));
}

TEST_F(TouchFieldTest, FingerOnTheFireJoystickFiresAndAimsAndAlwaysReleasesIt) {
  ui.input.TouchDown(0, {1600, 200}, now());
  Step();
  // The touch lies inside FireArea, which is logged too, yet only the stick object may report the
  // press.
  EXPECT_EQ(ui.TakeLines(), (std::vector<std::string>{"FireStick down 0"}));
  ui.input.TouchMove(0, {1000, 900}, now());  // drags are not forwarded
  Step();
  EXPECT_EQ(field->TouchDist, Vector2(-600, 700));
  ui.input.TouchUp(0, {1000, 900}, now());  // far from the fire joystick
  Step();
  EXPECT_EQ(ui.TakeLines(), (std::vector<std::string>{"FireStick up 0"}));
}

TEST_F(TouchFieldTest, TapIsForwardedToTheElementBeneath) {
  ui.input.Tap(0, {1200, 800}, now());
  Step();
  // The fire stick gets its release even though this touch never pressed it, and before the
  // button's own release. That unconditional release is what keeps the stick from staying pressed
  // when a finger ends elsewhere.
  EXPECT_EQ(ui.TakeLines(), (std::vector<std::string>{"Reload down 0", "FireStick up 0",
                                                      "Reload up 0", "Reload click 0"}));
}

TEST_F(TouchFieldTest, AnOverlappingSecondFieldGetsEachTouchOnceAndHandsItOnOnce) {
  // A second HUD's look field over the first: each hands the touch to what lies beneath,
  // the other field included, but never back.
  auto& second =
      ui.Element("SecondLookField", {960, 0}, {960, 1080}).object().AddComponent<FixedTouchField>();
  ui.input.Tap(0, {1200, 800}, now());
  Step();
  EXPECT_EQ(ui.TakeLines(), (std::vector<std::string>{"Reload down 0", "FireStick up 0",
                                                      "Reload up 0", "Reload click 0"}));
  // This point is below the Reload button, whose rectangle starts at y = 700, so only the two
  // fields are involved.
  ui.input.TouchDown(1, {1300, 500}, now());
  Step();
  EXPECT_TRUE(field->Pressed);
  EXPECT_TRUE(second.Pressed);
}

TEST_F(TouchFieldTest, MouseDragTurnsByThePointerTravel) {
  ui.input.MouseMoveTo({1200, 500}, now());
  ui.input.MouseDown(MouseButton::Left, {1200, 500}, now());
  Step();
  ui.input.MouseMoveTo({1190, 540}, now());
  Step();
  // The left mouse button is reported under pointer id -1, while fingers count from 0.
  EXPECT_EQ(field->PointerId, -1);
  EXPECT_EQ(field->TouchDist, Vector2(-10, 40));
}

TEST_F(TouchFieldTest, SecondFingerTakesOverAndTheFirstLiftingDoesNotStopIt) {
  ui.input.TouchDown(0, {1200, 500}, now());
  Step();
  ui.input.TouchDown(1, {1300, 300}, now());
  Step();
  // The field now follows finger 1, so the release of finger 0 must leave Pressed alone.
  ui.input.TouchUp(0, {1200, 500}, now());
  Step();
  EXPECT_TRUE(field->Pressed);
  ui.input.TouchMove(1, {1290, 320}, now());
  Step();
  EXPECT_EQ(field->TouchDist, Vector2(-10, 20));
  ui.input.TouchUp(1, {1290, 320}, now());
  Step();
  EXPECT_FALSE(field->Pressed);
}

TEST_F(TouchFieldTest, LookFingerKeepsTurningWhenAnEarlierFingerLifts) {
  // At x = 300 this finger is left of the field's edge at 960. Its lifting removes an earlier
  // touch, so the field has to find its own finger by id and not by place in the list.
  ui.input.TouchDown(0, {300, 300}, now());  // the movement thumb
  Step();
  ui.input.TouchDown(1, {1200, 500}, now());
  Step();
  ui.input.TouchUp(0, {300, 300}, now());
  Step(2);
  ui.input.TouchMove(1, {1215, 505}, now());
  Step();
  EXPECT_EQ(field->PointerId, 1);
  EXPECT_EQ(field->TouchDist, Vector2(15, 5));
}

}  // namespace
}  // namespace rw::testing
