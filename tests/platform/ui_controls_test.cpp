/*
 * Exercises buttons, sliders, dropdowns, fill amounts, the joystick base and the registration of
 * UI components. Controls are built in code in a UiWorld, driven either by scripted pointers
 * followed by a world step or by their setters, and judged by what reaches listeners and a Menu
 * that records authored calls. Pointer positions are screen pixels, which equal UI units here, so
 * expected values can be worked out from the element rectangles.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/joystick.h"
#include "ui_fixture.h"

namespace rw {
namespace {

using testing::UiWorld;

// A receiver for authored calls.
class Menu : public Component {
 public:
  void PlayGame(std::string level) { played.push_back(level); }
  void SetSensitivity(float value) { sensitivities.push_back(value); }
  void SetQuality(int level) { qualities.push_back(level); }
  static void Describe(Schema<Menu>& s) {
    s.Method("PlayGame", &Menu::PlayGame);
    s.Method("SetSensitivity", &Menu::SetSensitivity);
    s.Method("SetQuality", &Menu::SetQuality);
  }
  std::vector<std::string> played;
  std::vector<float> sensitivities;
  std::vector<int> qualities;
};

// Member order matters: `menu` is created inside `ui.world`, so `ui` has to be declared before it.
// `menuType` points into `registry` and is set in the constructor body, once the members exist.
class UiControls : public ::testing::Test {
 protected:
  UiControls() {
    registry.Add<Menu>("Menu");
    menuType = registry.Find("Menu");
  }
  // Builds an authored call on the shared menu. The method name is dereferenced unchecked, so it
  // must be one that Menu describes; the argument must fit the method, or UiEvent throws.
  UiEvent Call(const char* method, MethodArgument argument = {}) {
    return UiEvent(menu, *menuType->FindMethod(method), std::move(argument));
  }

  UiWorld ui;
  ComponentRegistry registry;
  const ComponentType* menuType;
  Menu& menu = ui.world.CreateWith<Menu>("Menu");
};

// ---- buttons ----

TEST_F(UiControls, ButtonClickRunsAuthoredCallsThenListeners) {
  Image& image = ui.Element("Play", {0, 0}, {200, 100});
  Button& button = image.object().AddComponent<Button>();
  button.onClick.calls.push_back(Call("PlayGame", std::string("Yard")));
  std::vector<std::string> order;
  // Reads the last played level, so it depends on the authored call having run first; with the
  // order reversed, `back()` would be called on an empty vector.
  button.onClick.AddListener([&] { order.push_back("listener after " + menu.played.back()); });

  ui.input.Tap(0, {100, 50});
  ui.world.Step();
  EXPECT_EQ(menu.played, (std::vector<std::string>{"Yard"}));
  EXPECT_EQ(order, (std::vector<std::string>{"listener after Yard"}));
}

TEST_F(UiControls, ButtonIgnoresClicksWhenNotInteractableAndFromOtherMouseButtons) {
  Button& button = ui.Element("Play", {0, 0}, {200, 100}).object().AddComponent<Button>();
  int clicks = 0;
  button.onClick.AddListener([&] { ++clicks; });
  // Pointer -2 is a mouse button that must not click, whereas -1 at the end does. That last tap
  // also proves the position is right, so the earlier silence is not a miss.
  ui.input.Tap(-2, {100, 50});
  ui.world.Step();
  button.interactable = false;
  ui.input.Tap(0, {100, 50});
  ui.world.Step();
  EXPECT_EQ(clicks, 0);
  button.interactable = true;
  ui.input.Tap(-1, {100, 50});
  ui.world.Step();
  EXPECT_EQ(clicks, 1);
}

TEST_F(UiControls, ButtonTintsItsGraphicWhilePressedAndWhenDisabled) {
  Image& image = ui.Element("Play", {0, 0}, {200, 100});
  Button& button = image.object().AddComponent<Button>();
  // Down without up keeps the button pressed across the step. The tint is read after a step each
  // time, also when only `interactable` has changed.
  ui.input.TouchDown(0, {100, 50});
  ui.world.Step();
  EXPECT_EQ(image.tint, button.pressedColor);
  ui.input.TouchUp(0, {100, 50});
  ui.world.Step();
  EXPECT_EQ(image.tint, button.normalColor);
  button.interactable = false;
  ui.world.Step();
  EXPECT_EQ(image.tint, button.disabledColor);
}

// ---- sliders ----

TEST_F(UiControls, SliderSetterClampsRoundsAndFiresOnlyOnChange) {
  Slider& slider = ui.Element("Sensitivity", {0, 0}, {1000, 50}).object().AddComponent<Slider>();
  slider.minValue = 0;
  slider.maxValue = 100;
  slider.wholeNumbers = true;
  std::vector<float> fired;
  slider.onValueChanged.AddListener([&](float value) { fired.push_back(value); });

  // The rows build on each other: each starts from the value the previous one left, so reordering
  // them changes which ones fire. For example 38.4 is silent only because 37.5 has already made
  // the value 38, and -5 fires because the value was 100.
  struct Case {
    float set;
    float value;
    bool fires;
  };
  const Case cases[] = {
      {37.5f, 38, true},   // halves go to the even neighbour
      {38.4f, 38, false},  // rounds to the value it has
      {36.5f, 36, true},
      {150, 100, true},
      {100, 100, false},
      {-5, 0, true},
      {std::numeric_limits<float>::quiet_NaN(), 0, false},
  };
  for (const Case& c : cases) {
    // Cleared for each row, so the size counts the events of that row alone.
    fired.clear();
    slider.SetValue(c.set);
    EXPECT_EQ(slider.value(), c.value) << c.set;
    EXPECT_EQ(fired.size(), c.fires ? 1u : 0u) << c.set;
    // The second condition keeps a missing event from becoming a read of an empty vector; the size
    // check above has already reported it.
    if (c.fires && !fired.empty()) {
      EXPECT_EQ(fired[0], c.value);
    }
  }

  fired.clear();
  // 60 differs from the current 0, so the silence comes from this setter and not from an unchanged
  // value.
  slider.SetValueWithoutNotify(60);
  EXPECT_EQ(slider.value(), 60);
  EXPECT_TRUE(fired.empty());
}

TEST_F(UiControls, SliderPassesItsValueToAuthoredCallsTakingAFloat) {
  Slider& slider = ui.Element("Sensitivity", {0, 0}, {1000, 50}).object().AddComponent<Slider>();
  slider.maxValue = 100;
  // The stored 0 is only a placeholder: the method takes a float, so it is given the slider's 37.
  // PlayGame takes a string and keeps its authored "Yard".
  slider.onValueChanged.calls.push_back(Call("SetSensitivity", 0.0f));
  slider.onValueChanged.calls.push_back(Call("PlayGame", std::string("Yard")));
  slider.SetValue(37);
  EXPECT_EQ(menu.sensitivities, (std::vector<float>{37}));
  EXPECT_EQ(menu.played, (std::vector<std::string>{"Yard"}));
}

TEST_F(UiControls, SliderFollowsThePointerAndMovesItsFillAndHandle) {
  Image& track = ui.Element("Fps", {100, 0}, {1000, 50});
  Slider& slider = track.object().AddComponent<Slider>();
  slider.minValue = 30;
  slider.maxValue = 130;
  RectTransform& fill = CreateUiObject(ui.scene(), "Fill", track.rectTransform());
  RectTransform& handle = CreateUiObject(ui.scene(), "Handle", track.rectTransform());
  slider.fillRect = &fill;
  slider.handleRect = &handle;

  // The track spans x 100 to 1100 and the drag lasts two frames. After one the pointer is at 600,
  // half the track, giving 30 + 50 = 80; after two it is at 850, three quarters, giving 30 + 75 =
  // 105.
  ui.input.Drag(0, {350, 25}, {850, 25}, 0, 2.0 / 60);
  ui.world.Step();
  EXPECT_FLOAT_EQ(slider.value(), 30 + 100 * 0.5f);  // halfway through the drag
  ui.world.Step();
  EXPECT_FLOAT_EQ(slider.value(), 105);
  // The fill stretches by its far anchor, while the handle has both anchors moved to the same
  // share and so keeps its width.
  EXPECT_FLOAT_EQ(fill.anchorMax.x, 0.75f);
  EXPECT_FLOAT_EQ(handle.anchorMin.x, 0.75f);
  EXPECT_FLOAT_EQ(handle.anchorMax.x, 0.75f);
}

TEST_F(UiControls, SliderCanBeDraggedByItsHandle) {
  Image& track = ui.Element("Volume", {0, 0}, {1000, 50});
  Slider& slider = track.object().AddComponent<Slider>();
  Image& handle = ui.Element("Handle", {0, 0}, {40, 50}, track.rectTransform());
  slider.handleRect = handle.rectTransform();
  // The press lands on the handle, which has no slider of its own, and still drives the one on its
  // parent. The value follows the pointer's position, 520 / 1000 = 0.52, not the 500 units it
  // travelled.
  ui.input.Drag(0, {20, 25}, {520, 25}, 0, 1.0 / 60);
  ui.world.Step();
  EXPECT_FLOAT_EQ(slider.value(), 0.52f);
}

// ---- dropdowns ----

TEST_F(UiControls, DropdownSetterClampsUpdatesTheCaptionAndFiresOnlyOnChange) {
  Image& box = ui.Element("Quality", {0, 500}, {400, 60});
  Dropdown& dropdown = box.object().AddComponent<Dropdown>();
  Text& caption = ui.Element<Text>("Caption", {0, 0}, {400, 60}, box.rectTransform());
  dropdown.options = {"Low", "Medium", "High", "Ultra"};
  dropdown.captionText = &caption;
  dropdown.onValueChanged.calls.push_back(Call("SetQuality", 0));
  std::vector<int> fired;
  dropdown.onValueChanged.AddListener([&](int value) { fired.push_back(value); });

  // The second call repeats the value and is silent; 9 is clamped to the last index, 3, and fires
  // with that.
  dropdown.SetValue(2);
  dropdown.SetValue(2);
  dropdown.SetValue(9);
  dropdown.SetValueWithoutNotify(1);
  EXPECT_EQ(fired, (std::vector<int>{2, 3}));
  EXPECT_EQ(menu.qualities, (std::vector<int>{2, 3}));
  EXPECT_EQ(dropdown.value(), 1);
  // The caption follows even the setter that does not notify.
  EXPECT_EQ(caption.text, "Medium");
}

TEST_F(UiControls, DropdownOpensOnClickAndChoosesTheTappedOption) {
  Image& box = ui.Element("Quality", {0, 500}, {400, 60});
  Dropdown& dropdown = box.object().AddComponent<Dropdown>();
  dropdown.options = {"Low", "Medium", "High"};
  // Logs pointer events under the open list. That its log stays empty shows that the list takes
  // the tap and lets nothing through.
  ui.Logged(ui.Element("Behind", {0, 0}, {400, 500}));
  std::vector<int> fired;
  dropdown.onValueChanged.AddListener([&](int value) { fired.push_back(value); });

  ui.input.Tap(0, {200, 530});
  ui.world.Step();
  ASSERT_TRUE(dropdown.expanded());
  // The options hang below the box, over the element behind: the third spans y 320-380.
  ui.input.Tap(0, {200, 350});
  ui.world.Step();
  EXPECT_FALSE(dropdown.expanded());
  EXPECT_EQ(fired, (std::vector<int>{2}));
  EXPECT_TRUE(ui.TakeLines().empty());
}

TEST_F(UiControls, PressOutsideAnOpenDropdownOnlyClosesIt) {
  Image& box = ui.Element("Quality", {0, 500}, {400, 60});
  Dropdown& dropdown = box.object().AddComponent<Dropdown>();
  dropdown.options = {"Low", "High"};
  ui.Logged(ui.Element("Elsewhere", {1000, 0}, {100, 100}));
  // Opened by code, so the tap that follows is the first pointer event of the test.
  dropdown.Show();
  ui.input.Tap(0, {1050, 50});
  ui.world.Step();
  EXPECT_FALSE(dropdown.expanded());
  // The element is hovered but gets no down, up or click: the press is used up by closing the
  // list.
  EXPECT_EQ(ui.TakeLines(), (std::vector<std::string>{"Elsewhere enter 0", "Elsewhere exit 0"}));
  EXPECT_EQ(dropdown.value(), 0);
}

// ---- images ----

TEST(ImageFill, AmountIsClampedToTheUnitRange) {
  struct Case {
    float set, read;
  };
  const Case cases[] = {{-0.5f, 0}, {0, 0},    {0.25f, 0.25f},
                        {1, 1},     {1.5f, 1}, {std::numeric_limits<float>::quiet_NaN(), 0}};
  UiWorld ui;
  Image& bar = ui.Element("Health", {0, 0}, {100, 10});
  for (const Case& c : cases) {
    bar.fillAmount = c.set;
    // The conversion to float is where the clamped amount is read; a NaN comes out as 0, so it
    // cannot reach the drawing code as a size.
    EXPECT_EQ(float(bar.fillAmount), c.read) << c.set;
  }
}

// ---- joystick base ----

TEST(JoystickBase, ClampZeroesTheAxisTheModeExcludes) {
  UiWorld ui;
  Joystick& stick = ui.world.CreateWith<Joystick>("Stick");
  struct Case {
    AxisOptions mode;
    Vector2 clamped;
  };
  for (const Case& c :
       {Case{AxisOptions::Both, {0.6f, 0.8f}}, Case{AxisOptions::Horizontal, {0.6f, 0}},
        Case{AxisOptions::Vertical, {0, 0.8f}}}) {
    stick.axisOptions = c.mode;
    // Set anew for each mode, because ClampJoystick overwrites the input in place.
    stick.input = {0.6f, 0.8f};
    stick.ClampJoystick();
    EXPECT_EQ(stick.input, c.clamped);
  }
}

TEST(JoystickBase, DeadZoneCutsTheOfferedValuesButNotTheInput) {
  UiWorld ui;
  Joystick& stick = ui.world.CreateWith<Joystick>("Stick");
  stick.input = {0.1f, 0.1f};
  // With the default dead zone a deflection of 0.1 still comes through; raising the zone to 0.2
  // turns the same input into 0.
  EXPECT_EQ(stick.direction(), Vector2(0.1f, 0.1f));
  stick.deadZone = 0.2f;
  EXPECT_EQ(stick.horizontal(), 0.0f);
  EXPECT_EQ(stick.vertical(), 0.0f);
  // A negative deflection is judged by its size, so -0.5 passes a zone of 0.2 with its sign kept.
  stick.input = {0, -0.5f};
  EXPECT_EQ(stick.vertical(), -0.5f);
}

// ---- registration ----

TEST(UiRegistration, ComponentsAreAuthoredByNameWithTheirHandlersAsListsOfCalls) {
  ComponentRegistry registry;
  RegisterUiComponents(registry);
  for (const char* name :
       {"RectTransform", "Canvas", "Image", "Text", "Button", "Slider", "Dropdown"}) {
    EXPECT_NE(registry.Find(name), nullptr) << name;
  }
  const FieldInfo* onClick = registry.Find("Button")->FindField("onClick");
  ASSERT_NE(onClick, nullptr);
  // The described field is the handler's list of authored calls. Listeners added in code are not
  // part of it.
  EXPECT_EQ(onClick->type->kind, ValueKind::kList);
  EXPECT_EQ(onClick->type->element->kind, ValueKind::kUiEvent);

  // The loader writes through the tables; a list of calls lands in the handlers.
  UiWorld ui;
  Button& button = ui.world.CreateWith<Button>("Button");
  void* handlers = onClick->address(&button);
  // Works on the vector inside the live button: resizing through the table changes `calls`, and
  // the element address is that of `calls[1]` itself.
  onClick->type->resizeList(handlers, 2);
  EXPECT_EQ(button.onClick.calls.size(), 2u);
  EXPECT_EQ(onClick->type->listElement(handlers, 1), &button.onClick.calls[1]);

  Image& image = ui.world.CreateWith<Image>("Bar");
  const FieldInfo* fill = registry.Find("Image")->FindField("fillAmount");
  // The field counts as a plain float, so a loader may store through a float pointer even though
  // the member has its own conversion on reading.
  ASSERT_EQ(fill->type->kind, ValueKind::kFloat);
  *static_cast<float*>(fill->address(&image)) = 0.4f;
  EXPECT_FLOAT_EQ(image.fillAmount, 0.4f);
}

}  // namespace
}  // namespace rw
