#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/game_components.h"
#include "platform/content.h"
#include "platform/input/scripted_input.h"
#include "platform/ui.h"
#include "platform/ui/event_system.h"
#include "support/world.h"

namespace rw {
namespace {

// The shipped player rig with its HUD on a screen of the given size, after one frame.
class HudLayout {
 public:
  explicit HudLayout(Vector2 screen = Input::kDefaultScreenSize) : library(registry) {
    RegisterGameComponents(registry);
    ScriptedInput::Install(world.scene(), screen);
    auto loaded = library.LoadTemplate("player/player");
    if (!loaded.ok()) {
      ADD_FAILURE() << loaded.error().message;
      return;
    }
    Instantiate(world.scene(), loaded.value());
    world.Step();
  }

  const RectTransform* Rect(const std::string& name) {
    SceneObject* object = world.scene().Find("Player/HUD/Playing/" + name);
    return object ? object->GetComponent<RectTransform>() : nullptr;
  }
  /// The name of the front-most UI element at the centre of `name`.
  std::string FrontMostAt(const std::string& name) {
    const RectTransform* rect = Rect(name);
    if (!rect) return "missing " + name;
    const auto hits = RaycastAll(world.scene(), rect->screenRect().center());
    return hits.empty() ? std::string("nothing") : hits.front().object->name;
  }

  ComponentRegistry registry;
  ContentLibrary library;
  testing::World world;
};

TEST(HudLayoutTest, ThumbControlsNeitherOverlapNorLeaveTheScreen) {
  // The buttons and read-outs a thumb reaches for, bottom left and bottom right. The
  // movement stick is not among them: it shows only under a thumb.
  const std::vector<std::string> controls = {
      "Health",       "Medkits",   "HealButton",         "SprintButton", "ShootJoystick",
      "ReloadButton", "AimButton", "SwitchWeaponButton", "WeaponUI"};
  for (Vector2 screen : {Vector2{1280, 720}, Vector2{1920, 1080}, Vector2{2400, 1080}}) {
    SCOPED_TRACE(::testing::Message() << screen.x << "x" << screen.y);
    HudLayout hud(screen);
    std::vector<rw::Rect> rects;
    for (const std::string& name : controls) {
      const RectTransform* rect = hud.Rect(name);
      ASSERT_NE(rect, nullptr) << name;
      const rw::Rect area = rect->screenRect();
      EXPECT_GE(area.min.x, 0) << name;
      EXPECT_GE(area.min.y, 0) << name;
      EXPECT_LE(area.max.x, screen.x) << name;
      EXPECT_LE(area.max.y, screen.y) << name;
      rects.push_back(area);
    }
    for (std::size_t a = 0; a < rects.size(); ++a) {
      for (std::size_t b = a + 1; b < rects.size(); ++b) {
        bool overlap = rects[a].min.x < rects[b].max.x && rects[b].min.x < rects[a].max.x &&
                       rects[a].min.y < rects[b].max.y && rects[b].min.y < rects[a].max.y;
        EXPECT_FALSE(overlap) << controls[a] << " overlaps " << controls[b];
      }
    }
  }
}

TEST(HudLayoutTest, TouchAreasLieUnderTheButtonsAndTheLookFieldOverTheFireStick) {
  // One thumb on the fire stick must also turn the view, the thumb on the left summons the
  // movement stick, and buttons take their own taps.
  HudLayout hud;
  EXPECT_EQ(hud.FrontMostAt("ShootJoystick"), "LookField");
  EXPECT_EQ(hud.FrontMostAt("MoveJoystick"), "MoveArea");
  for (const char* button :
       {"ReloadButton", "AimButton", "SwitchWeaponButton", "SprintButton", "HealButton"}) {
    EXPECT_EQ(hud.FrontMostAt(button), button);
  }
}

}  // namespace
}  // namespace rw
