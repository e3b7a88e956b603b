#include <gtest/gtest.h>

#include <set>

#include "gl_fixture.h"
#include "platform/ui.h"
#include "support/game_stage.h"

namespace rw {
namespace {

using testing::GameStage;
using testing::GlRenderTest;

class YardPicture : public GlRenderTest {};

TEST_F(YardPicture, MapAfterFiveSecondsIsColourfulWithTheHealthLabelDrawn) {
  GameStage stage(world->scene(), {kWidth, kHeight});
  UiPass canvases(world->scene());
  renderer->AddOverlay(canvases);
  ASSERT_FALSE(stage.loader->LoadNow("Yard").has_value());
  world->StepSeconds(5);
  DrawFrame();
  renderer->RemoveOverlay(canvases);

  std::set<int> colours;
  for (int y = 0; y < kHeight; y += 2) {
    for (int x = 0; x < kWidth; x += 2) {
      const Vector4 p = Pixel(x, y);
      colours.insert(int(p.r) / 16 * 256 + int(p.g) / 16 * 16 + int(p.b) / 16);
    }
  }
  EXPECT_GE(colours.size(), 24u) << "a blank or flat picture";

  SceneObject* label = world->scene().Find("Player/HUD/Playing/Health/Text");
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->GetComponent<Text>()->text, "100");
  const Rect area = label->GetComponent<RectTransform>()->screenRect();
  int bright = 0;
  for (int y = int(area.min.y); y < int(area.max.y); ++y) {
    for (int x = int(area.min.x); x < int(area.max.x); ++x) {
      const Vector4 p = Pixel(x, y);
      if (p.r > 200 && p.g > 200 && p.b > 200) ++bright;
    }
  }
  EXPECT_GT(bright, 3) << "the health figure's white strokes";
}

}  // namespace
}  // namespace rw
