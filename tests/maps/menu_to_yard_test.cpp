#include <gtest/gtest.h>

#include "menus/game_manager.h"
#include "platform/ui.h"
#include "support/game_stage.h"
#include "support/world.h"

namespace rw {
namespace {

using testing::GameStage;
using testing::World;

TEST(MenuToYard, PlayButtonLoadsTheYardBehindTheLoadingScreen) {
  World world;
  GameStage stage(world.scene());
  ASSERT_FALSE(stage.loader->LoadNow("MenuScene").has_value());
  world.Step();
  GameManager* loader = GameManager::Instance;
  ASSERT_NE(loader, nullptr);
  EXPECT_FALSE(loader->object().activeSelf());

  // The calendar screen is in front of the menu on a fresh store.
  SceneObject* later = world.scene().Find("DailyRewards/MainPanel/LaterButton");
  ASSERT_NE(later, nullptr);
  stage.input->Tap(0, later->GetComponent<RectTransform>()->screenRect().center(),
                   world.scene().time().unscaledTime, 0.05);
  world.Step(6);
  SceneObject* play = world.scene().Find("Menu/Main/PlayButton");
  ASSERT_NE(play, nullptr);
  stage.input->Tap(0, play->GetComponent<RectTransform>()->screenRect().center(),
                   world.scene().time().unscaledTime, 0.05);
  bool shown = false;
  for (int frame = 0; frame < 600 && world.scene().FindWithTag("Player") == nullptr; ++frame) {
    world.Step();
    shown |= loader->object().activeSelf();
  }
  world.Step(2);
  EXPECT_TRUE(shown) << "the loading screen covered the load";
  EXPECT_EQ(stage.loader->activeSceneName(), "Yard");
  EXPECT_EQ(GameManager::Instance, loader);
  EXPECT_FALSE(loader->object().activeSelf());
  EXPECT_EQ(world.scene().FindWithTag("MainMenu"), nullptr);
  EXPECT_NE(world.scene().FindWithTag("ZombieSpawnerManager"), nullptr);
  const std::string tip = world.scene().Find("Loader/Screen/Tip")->GetComponent<Text>()->text;
  EXPECT_EQ(tip.rfind("Tip: ", 0), 0u) << tip;
}

}  // namespace
}  // namespace rw
