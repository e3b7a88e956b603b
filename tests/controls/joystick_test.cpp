#include "controls/enable_joystick.h"
#include "controls/fixed_joystick.h"
#include "controls/rigidbody_first_person_controller.h"
#include "hud_fixture.h"

namespace rw::testing {
namespace {

constexpr float kWidth = 300;  // background width: the rim is 150 px from the centre

// The movement stick as the HUD builds it: a stick rectangle with a background and a knob,
// hidden at rest, and the player's controller to receive the sprint request.
class MoveStickTest : public HudTest {
 protected:
  MoveStickTest() {
    // The summoning area over the left half, beneath the stick.
    area = &CreateUiObject(ui.scene(), "MoveArea", &canvas());
    area->anchorMin = {0, 0};
    area->anchorMax = {0.5f, 1};
    area->sizeDelta = {0, 0};
    area->object().AddComponent<Image>();

    RectTransform& rect = Centred("MoveStick", {-650, -325}, {kWidth, kWidth});
    RectTransform& background = Centred("Background", {0, 0}, {kWidth, kWidth}, &rect);
    RectTransform& knob = Centred("Knob", {0, 0}, {100, 100}, &rect);
    Image& backgroundImage = background.object().AddComponent<Image>();
    backgroundImage.color = {0.2f, 0.4f, 0.6f, 0.8f};
    knob.object().AddComponent<Image>();
    label = &Centred("Label", {0, 200}, {200, 50}, &rect).object().AddComponent<Text>();
    controller = &ui.world.Create("Player").AddComponent<RigidbodyFirstPersonController>();

    stick = &rect.object().AddComponent<FixedJoystick>();
    stick->background = Ref<RectTransform>(&background);
    stick->handle = Ref<RectTransform>(&knob);
    stick->joystickHandles = {Ref<Image>(&backgroundImage),
                              Ref<Image>(knob.object().GetComponent<Image>())};
    stick->joystickText = Ref<Text>(label);
    stick->playerController = Ref<RigidbodyFirstPersonController>(controller);
    stick->OnCreate();  // the loader sets the references before creation
  }

  /// A finger `offset` pixels from the stick's centre.
  void DragTo(Vector2 offset) {
    PointerEvent event;
    event.position = stick->joystickPosition + offset;
    stick->OnDrag(event);
  }
  Vector2 Knob() const { return stick->handle->anchoredPosition; }
  float Alpha() const { return stick->joystickHandles[0]->color.a; }

  RectTransform* area = nullptr;
  FixedJoystick* stick = nullptr;
  Text* label = nullptr;
  RigidbodyFirstPersonController* controller = nullptr;
};

TEST_F(MoveStickTest, HiddenAtRestUntilPressedUnderTheFinger) {
  EXPECT_EQ(Alpha(), 0);
  EXPECT_EQ(label->color, Vector4(0, 0, 0, 0));
  Step();  // the resting centre is read at the end of the first frame
  EXPECT_EQ(stick->joystickPosition, Vector2(960 - 650, 540 - 325));

  PointerEvent press;
  press.position = {400, 350};
  stick->OnPointerDown(press);
  EXPECT_EQ(stick->joystickPosition, Vector2(400, 350));
  EXPECT_EQ(stick->joystickHandles[0]->color, Vector4(0.2f, 0.4f, 0.6f, 0.8f));
  EXPECT_EQ(label->color, Vector4(0.2f, 0.4f, 0.6f, 0.8f));
  EXPECT_EQ(stick->input, Vector2(0, 0));
}

TEST_F(MoveStickTest, DeflectionAndKnobPositions) {
  const struct {
    Vector2 offset;
    Vector2 input;
    Vector2 knob;
  } cases[] = {
      {{450, 0}, {1, 0}, {150, 0}},       // three radii out: cut to the rim
      {{0, 75}, {0, 0.5f}, {0, 112.5f}},  // half way up; the knob travels 1.5 times upwards
      {{0, 150}, {0, 1}, {0, 225}},       // the top rim
      {{0, -150}, {0, -1}, {0, -150}},    // the bottom rim
      {{-60, -60}, {-0.4f, -0.4f}, {-60, -60}},
      {{0, 900}, {0, 1}, {0, 225}},
  };
  for (const auto& c : cases) {
    DragTo(c.offset);
    EXPECT_NEAR(stick->input.x, c.input.x, 1e-5f) << c.offset.x << "," << c.offset.y;
    EXPECT_NEAR(stick->input.y, c.input.y, 1e-5f) << c.offset.x << "," << c.offset.y;
    EXPECT_NEAR(Knob().x, c.knob.x, 1e-3f) << c.offset.x << "," << c.offset.y;
    EXPECT_NEAR(Knob().y, c.knob.y, 1e-3f) << c.offset.x << "," << c.offset.y;
  }
  stick->handleLimit = 0.5f;
  DragTo({0, 150});
  EXPECT_NEAR(Knob().y, 112.5f, 1e-3f);
}

TEST_F(MoveStickTest, SprintZoneStartsAboveTheEdge) {
  DragTo({0, 148.5f});  // exactly 0.99
  EXPECT_FLOAT_EQ(stick->input.y, 0.99f);
  EXPECT_FALSE(stick->sprinting);
  DragTo({0, 149});
  EXPECT_TRUE(stick->sprinting);
  DragTo({30, 148});  // pulled sideways off the edge
  EXPECT_FALSE(stick->sprinting);
}

TEST_F(MoveStickTest, HorizontalOnlyStickCannotSprint) {
  stick->axisOptions = AxisOptions::Horizontal;
  DragTo({0, 150});
  EXPECT_EQ(stick->input, Vector2(0, 0));
  EXPECT_FALSE(stick->sprinting);
}

TEST_F(MoveStickTest, SprintStartsAfterTheDelayAndStopsOnRelease) {
  Step();
  DragTo({0, 150});
  const double entered = ui.world.time().time;
  while (ui.world.time().time < entered + 0.19) {
    Step();
    ASSERT_FALSE(controller->movementSettings.run) << ui.world.time().time - entered;
  }
  Step(2);
  EXPECT_TRUE(controller->movementSettings.run);

  PointerEvent release;
  stick->OnPointerUp(release);
  EXPECT_EQ(stick->input, Vector2(0, 0));  // at once
  EXPECT_EQ(Knob(), Vector2(0, 0));
  EXPECT_EQ(stick->GetComponent<RectTransform>()->localPosition(), Vector2(-650, -325));
  EXPECT_EQ(Alpha(), 0);
  Step();
  EXPECT_FALSE(controller->movementSettings.run);
}

TEST_F(MoveStickTest, SummoningAreaShowsTheStickUnderTheFingerAndReleasesIt) {
  SceneObject& stickObject = stick->object();
  stick->background->object().SetTag("FixedJoystick");  // the stick's hit area
  stick->handle->object().GetComponent<Image>()->raycastTarget = false;
  auto& summon = area->object().AddComponent<EnableJoystick>();
  summon.joystick = Ref<SceneObject>(&stickObject);
  summon.joystickTrans = Ref<RectTransform>(stickObject.GetComponent<RectTransform>());
  summon.normalPos = {-650, -325};
  summon.fixedJoystickObject = Ref<SceneObject>(&stickObject);
  stickObject.SetActive(false);
  Step();

  ui.input.TouchDown(0, {500, 600}, now());
  Step();
  EXPECT_TRUE(stickObject.activeSelf());
  EXPECT_EQ(stick->joystickPosition, Vector2(500, 600));
  EXPECT_GT(Alpha(), 0);
  ui.input.TouchMove(0, {500, 760}, now());
  Step();
  EXPECT_EQ(stick->input, Vector2(0, 1));
  EXPECT_TRUE(stick->sprinting);
  ui.input.TouchUp(0, {100, 100}, now());  // off the stick
  Step();
  EXPECT_EQ(stick->input, Vector2(0, 0));
  EXPECT_FALSE(stick->sprinting);
  EXPECT_FALSE(stickObject.activeSelf());
  EXPECT_EQ(stickObject.GetComponent<RectTransform>()->localPosition(), Vector2(-650, -325));
}

}  // namespace
}  // namespace rw::testing
