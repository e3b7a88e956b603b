// The bot plays each shipped scripted level from its first step to its end, through the
// real controls, and the level hands over to the menu's win screen.

#include <gtest/gtest.h>

#include <sstream>

#include "app/autoplay.h"
#include "menus/game_manager.h"
#include "platform/scene_loading.h"
#include "support/game_stage.h"
#include "support/world.h"

namespace rw {
namespace {

using testing::GameStage;
using testing::World;

TEST(LevelPlays, TheBotFollowsEachChainToTheWin) {
  struct Case {
    const char* scene;
    int steps;
  };
  for (const Case c : {Case{"Tutorial", 9}, Case{"Evacuation", 8}}) {
    SCOPED_TRACE(c.scene);
    World world;
    GameStage stage(world.scene());
    std::ostringstream lines;
    world.scene().AddSystem<Autoplay>(world.scene(), *stage.input, 2, lines);
    ASSERT_FALSE(stage.loader->LoadNow(c.scene).has_value());
    GameManager::Instance->loadLevelWinScreen = false;
    for (int frame = 0; frame < 60 * 240 && !GameManager::Instance->loadLevelWinScreen; ++frame) {
      world.Step();
    }
    EXPECT_TRUE(GameManager::Instance->loadLevelWinScreen) << lines.str();
    world.StepSeconds(2);
    EXPECT_EQ(stage.loader->activeSceneName(), "MenuScene");
    const std::string said = lines.str();
    EXPECT_NE(said.find("step " + std::to_string(c.steps) + " \""), std::string::npos) << said;
    EXPECT_NE(said.find("level finished at"), std::string::npos) << said;
  }
}

}  // namespace
}  // namespace rw
