#include <gtest/gtest.h>

#include <string>

#include "controls/rigidbody_first_person_controller.h"
#include "platform/ui.h"
#include "support/shipped_yard.h"

namespace rw::testing {
namespace {

// What the floating stick's base must never cover, by path below the HUD.
constexpr const char* kKeptClear[] = {"Playing/Health", "Playing/Health/Icon", "Playing/Medkits",
                                      "Playing/Medkits/Caption"};

Rect ScreenRect(ShippedYard& yard, std::string_view path) {
  return yard.Hud(path).GetComponent<RectTransform>()->screenRect();
}

bool Overlap(const Rect& a, const Rect& b) {
  // Touching edges are no overlap; a hair's breadth is left for rounding.
  constexpr float kSlack = 0.01f;
  return a.min.x < b.max.x - kSlack && b.min.x < a.max.x - kSlack && a.min.y < b.max.y - kSlack &&
         b.min.y < a.max.y - kSlack;
}

bool Inside(const Rect& inner, const Rect& outer) {
  constexpr float kSlack = 0.01f;
  return inner.min.x >= outer.min.x - kSlack && inner.min.y >= outer.min.y - kSlack &&
         inner.max.x <= outer.max.x + kSlack && inner.max.y <= outer.max.y + kSlack;
}

// Where the thumb lands, in the move area's rectangle (0 left/bottom, 1 right/top) or on
// one of the parts kept clear.
struct Landing {
  std::string name;
  std::string onPart;  // a HUD path, or empty for `share`
  Vector2 share{0, 0};
};

TEST(ShippedMoveStick, TheBaseStaysInItsAreaOffTheHealthBarAndMedkitsWhereverTheThumbLands) {
  const Landing landings[] = {
      {"on the health bar", "Playing/Health", {}},
      {"on the health icon", "Playing/Health/Icon", {}},
      {"on the medkit count", "Playing/Medkits", {}},
      {"on the MEDKITS caption", "Playing/Medkits/Caption", {}},
      {"bottom left corner", "", {0.005f, 0.005f}},
      {"bottom right corner", "", {0.995f, 0.005f}},
      {"right edge", "", {0.995f, 0.5f}},
      {"top left corner", "", {0.005f, 0.9f}},
  };
  for (const Vector2 screen : {Vector2{1280, 720}, Vector2{1920, 1080}, Vector2{2400, 1080}}) {
    for (const Landing& landing : landings) {
      SCOPED_TRACE(std::to_string(static_cast<int>(screen.x)) + "x" +
                   std::to_string(static_cast<int>(screen.y)) + " " + landing.name);
      ShippedYard yard(screen);
      yard.Step();
      const Rect area = ScreenRect(yard, "Playing/MoveArea");
      const Vector2 finger = landing.onPart.empty() ? area.min + area.size() * landing.share
                                                    : ScreenRect(yard, landing.onPart).center();
      ASSERT_TRUE(area.Contains(finger));
      yard.input().TouchDown(0, finger, yard.now());
      yard.Step();

      const Rect base = ScreenRect(yard, "Playing/MoveJoystick");
      EXPECT_TRUE(Inside(base, area));
      for (const char* part : kKeptClear) {
        EXPECT_FALSE(Overlap(base, ScreenRect(yard, part))) << part;
      }
      // Wherever the base went, the stick reads the thumb's travel from where it landed.
      auto& body = *yard.player().GetComponent<RigidbodyFirstPersonController>();
      EXPECT_NEAR(body.RunAxis.x, 0, 1e-4f);
      EXPECT_NEAR(body.RunAxis.y, 0, 1e-4f);
      const float halfWay = base.size().x * 0.25f;
      yard.input().TouchMove(0, finger + Vector2{0, halfWay}, yard.now());
      yard.Step(2);
      EXPECT_NEAR(body.RunAxis.x, 0, 1e-4f);
      EXPECT_NEAR(body.RunAxis.y, 0.5f, 1e-3f);
      yard.input().TouchUp(0, finger + Vector2{0, halfWay}, yard.now());
      yard.Step(2);
    }
  }
}

}  // namespace
}  // namespace rw::testing
