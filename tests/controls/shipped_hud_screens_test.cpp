/*
 * Checks the messages that the shipped HUD shows during play by reading the text visible on screen
 * rather than the state behind it. ShownTexts walks the live canvases and gathers visible labels
 * with their rectangles; Shows searches that list by prefix, and Overlap compares two rectangles.
 * The tests step the yard until a message is due and then ask these helpers.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui.h"
#include "platform/ui/ui_tree.h"
#include "player/player.h"
#include "support/shipped_yard.h"

namespace rw::testing {
namespace {

/// Every non-empty text label shown on the screen, with its rectangle.
std::vector<std::pair<std::string, Rect>> ShownTexts(Scene& scene) {
  std::vector<std::pair<std::string, Rect>> shown;
  for (const Canvas* canvas : LiveCanvases::Of(scene).canvases()) {
    std::vector<SceneObject*> pending{&canvas->object()};
    while (!pending.empty()) {
      SceneObject* at = pending.back();
      pending.pop_back();
      // An inactive object hides its whole subtree, so its children are not visited.
      if (!at->activeInHierarchy()) continue;
      const Text* label = at->GetComponent<Text>();
      if (label && label->enabled && !label->text.empty() && label->color.a > 0) {
        shown.emplace_back(label->text, at->GetComponent<RectTransform>()->screenRect());
      }
      // The last child is taken off the stack first, so the result is not in drawing order.
      for (SceneObject* child : at->transform.children()) pending.push_back(child);
    }
  }
  return shown;
}

/// A shown text that begins with `prefix`.
bool Shows(Scene& scene, std::string_view prefix) {
  for (const auto& [text, rect] : ShownTexts(scene)) {
    // Matching from the start keeps "WAVE 1" from being found inside "NEW WAVE", while text after
    // the prefix may vary.
    if (text.starts_with(prefix)) return true;
  }
  return false;
}

bool Overlap(const Rect& a, const Rect& b) {
  // The comparisons are strict, so rectangles that merely share an edge do not overlap: 0 to 10
  // and 10 to 20 are apart.
  return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
}

TEST(ShippedHudScreens, EveryWaveIsAnnouncedByABanner) {
  ShippedYard yard;
  bool announced = false;
  // The first wave begins a second in.
  for (int frame = 0; frame < 120 && !announced; ++frame) {
    yard.Step();
    // Checked after each frame and stopped at the first sighting, since the banner is temporary.
    announced = Shows(yard.world.scene(), "NEW WAVE");
  }
  EXPECT_TRUE(announced);
  yard.StepSeconds(4);
  EXPECT_FALSE(Shows(yard.world.scene(), "NEW WAVE")) << "the banner goes again";
  EXPECT_TRUE(Shows(yard.world.scene(), "WAVE 1"));
}

TEST(ShippedHudScreens, GameOverTitleStandsClearOfEveryOtherText) {
  ShippedYard yard;
  yard.StepSeconds(2);
  // Makes sure other texts are up before the death, so the title has something to be compared
  // with.
  ASSERT_TRUE(Shows(yard.world.scene(), "ZOMBIES ALIVE: ")) << "the wave counters are up";
  yard.player().GetComponent<Player>()->TakeDamage(200);
  yard.Step(3);
  SceneObject* title = ShownText(yard.Hud(""), "YOU DIED");
  ASSERT_NE(title, nullptr);
  const Rect titleRect = title->GetComponent<RectTransform>()->screenRect();
  for (const auto& [text, rect] : ShownTexts(yard.world.scene())) {
    // The title would overlap itself.
    if (text == "YOU DIED") continue;
    EXPECT_FALSE(Overlap(rect, titleRect)) << text;
  }
}

}  // namespace
}  // namespace rw::testing
