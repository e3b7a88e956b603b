/*
 * Loads a menu written as JSON and checks that tapping its controls calls the component methods
 * named in the text. The registry must know the UI components and Menu before the library reads
 * the scene, because the text refers to them by type name. Scripted input and the event system
 * then turn taps into clicks and slider changes, which end up as entries in Menu's vectors.
 */
#include <gtest/gtest.h>

#include "platform/content.h"
#include "ui_fixture.h"

namespace rw {
namespace {

class Menu : public Component {
 public:
  void PlayGame(std::string level) { played.push_back(level); }
  void SetSensitivity(float value) { sensitivities.push_back(value); }
  static void Describe(Schema<Menu>& s) {
    s.Method("PlayGame", &Menu::PlayGame);
    s.Method("SetSensitivity", &Menu::SetSensitivity);
  }
  std::vector<std::string> played;
  std::vector<float> sensitivities;
};

// With a 1920x1080 reference the units equal screen pixels. Play fills the bottom-left 200x100,
// while Sensitivity is centred and so spans x 460 to 1460.
constexpr const char* kMenuScene = R"({"objects": [
  {"name": "Menu", "components": [{"type": "Menu"}]},
  {"name": "Canvas", "components": [
    {"type": "RectTransform"},
    {"type": "Canvas", "fields": {"referenceResolution": [1920, 1080], "matchWidthOrHeight": 1}}],
   "children": [
    {"name": "Play", "components": [
      {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [0, 0],
                                           "pivot": [0, 0], "sizeDelta": [200, 100]}},
      {"type": "Image", "fields": {"color": "#ff0000"}},
      {"type": "Button", "fields": {"onClick": [
        {"target": "@Menu", "component": "Menu", "method": "PlayGame", "args": ["Yard"]}]}}]},
    {"name": "Sensitivity", "components": [
      {"type": "RectTransform", "fields": {"anchoredPosition": [0, 0], "sizeDelta": [1000, 50]}},
      {"type": "Image"},
      {"type": "Slider", "fields": {"maxValue": 100, "wholeNumbers": true, "value": 25,
        "onValueChanged": [{"target": "@Menu", "component": "Menu",
                            "method": "SetSensitivity", "args": [0]}]}}]},
    {"name": "Health", "components": [
      {"type": "RectTransform"},
      {"type": "Image", "fields": {"type": "Filled", "fillAmount": 1.5}}]}]}
]})";

TEST(UiContent, AuthoredControlsCallTheirBindings) {
  ComponentRegistry registry;
  RegisterUiComponents(registry);
  registry.Add<Menu>("Menu");
  ContentLibrary library(registry);
  testing::World world;
  ScriptedInput& input = ScriptedInput::Install(world.scene());
  EventSystem::Install(world.scene());
  auto error = library.LoadSceneText(world.scene(), kMenuScene, "menu.json");
  // Stops here on a load error, since the lookups below dereference what they find.
  ASSERT_FALSE(error) << error->message;
  Menu& menu = *world.scene().Find("Menu")->GetComponent<Menu>();
  Slider& slider = *world.scene().Find("Canvas/Sensitivity")->GetComponent<Slider>();
  EXPECT_EQ(slider.value(), 25);
  // The text asks for 1.5, which reads back as 1.
  EXPECT_EQ(float(world.scene().Find("Canvas/Health")->GetComponent<Image>()->fillAmount), 1.0f);

  input.Tap(0, {100, 50});
  // The slider starts at 960 - 500 = 460, so x = 1330 is 870 of 1000 units along it.
  input.Tap(1, {960 + 370, 540}, 1.5 / 60);  // 87 % along the slider
  world.Step(2);
  EXPECT_EQ(menu.played, (std::vector<std::string>{"Yard"}));
  // The authored argument is 0, yet the method receives the slider's own value. The single entry
  // also shows that loading the value 25 called nothing.
  EXPECT_EQ(menu.sensitivities, (std::vector<float>{87}));
}

}  // namespace
}  // namespace rw
