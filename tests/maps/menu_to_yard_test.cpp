/*
 * Taps through the menu as a new player would and follows the load into the Yard. The same
 * GameManager object has to last from the menu to the level, showing its screen during the load
 * and hiding it again afterwards. Each tap must succeed before the next, since each opens the
 * screen the next one needs.
 */
#include <gtest/gtest.h>

#include "menus/game_manager.h"
#include "platform/ui.h"
#include "support/game_stage.h"
#include "support/ui_taps.h"
#include "support/world.h"

namespace rw {
namespace {

using testing::GameStage;
using testing::World;

TEST(MenuToYard, PlayThenSurvivalThenYardLoadsTheYardBehindTheLoadingScreen) {
  World world;
  GameStage stage(world.scene());
  ASSERT_FALSE(stage.loader->LoadNow("MenuScene").has_value());
  world.Step();
  GameManager* loader = GameManager::Instance;
  ASSERT_NE(loader, nullptr);
  EXPECT_FALSE(loader->object().activeSelf());

  // The calendar screen is in front of the menu on a fresh store.
  ASSERT_TRUE(testing::TapShown(world, *stage.input, "DailyRewards/MainPanel/LaterButton", 6));
  // A fresh player is offered the tutorial first, and skips it.
  for (const char* path :
       {"Menu/Canvas/MainMenu/PlayButton", "Menu/Canvas/SurvivorSelect/SurvivalCard",
        "Menu/Canvas/SurvivalSelect/YardCard", "Menu/Canvas/TutorialOffer/Panel/SkipButton"}) {
    ASSERT_TRUE(testing::TapShown(world, *stage.input, path)) << path;
  }
  bool shown = false;
  // Waits for a player to appear, for 600 frames at most, so a load that hangs fails the checks
  // below instead of running forever.
  for (int frame = 0; frame < 600 && world.scene().FindWithTag("Player") == nullptr; ++frame) {
    world.Step();
    // Remembered over all the frames, because the screen is hidden again by the end.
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
  // Searching backwards from position 0 can match only at the start, so this tests for a prefix.
  EXPECT_EQ(tip.rfind("Tip: ", 0), 0u) << tip;
}

}  // namespace
}  // namespace rw
