/*
 * Plays through a level load that fails and checks that the player sees the reason and gets the
 * menu back. A temporary content directory supplies one broken scene file, the stage boots the
 * menu from it, and scripted taps choose that level. The test then steps the world until the
 * loader's error text appears, waits out its display time and checks that the menu works again.
 * The content directory has to outlive the stage that reads from it.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "menus/game_manager.h"
#include "platform/log.h"
#include "platform/ui.h"
#include "state/preference_keys.h"
#include "support/game_stage.h"
#include "support/temp_directory.h"
#include "support/ui_taps.h"
#include "support/world.h"

namespace rw {
namespace {

namespace fs = std::filesystem;
using testing::GameStage;
using testing::World;

/// The game's content with the Yard's scene file broken: every other file is the shipped
/// one, reached through links.
class BrokenYardContent {
 public:
  // The scenes directory is created for real and filled with links file by file, because linking
  // it as a whole would leave no way to replace one scene without touching the shipped content.
  BrokenYardContent() {
    const fs::path shipped = DefaultContentDirectory();
    for (const auto& entry : fs::directory_iterator(shipped)) {
      if (entry.path().filename() != "scenes") {
        fs::create_directory_symlink(entry.path(), root() / entry.path().filename());
      }
    }
    fs::create_directory(root() / "scenes");
    for (const auto& entry : fs::directory_iterator(shipped / "scenes")) {
      if (entry.path().filename() != "Yard.json") {
        fs::create_symlink(entry.path(), root() / "scenes" / entry.path().filename());
      }
    }
    // The number 1e999 is well-formed JSON but exceeds the range of a double, so the load fails on
    // a value and the message can quote it. The temporary stream is closed at the end of the
    // statement, which puts the text on disk before a loader reads it.
    std::ofstream(root() / "scenes" / "Yard.json") << R"({"objects": [{"name": "Far",
        "transform": {"position": [1e999, 0, 0]}}]})";
  }
  fs::path root() const { return directory_.path(); }

 private:
  // Owns the directory that root() points into, so the path is of use only while this object
  // lives.
  testing::TempDirectory directory_;
};

// Gives null when the object is missing, hidden itself or under a hidden parent, or has no text,
// so a caller can poll it frame by frame.
const Text* ShownText(Scene& scene, const std::string& path) {
  SceneObject* object = scene.Find(path);
  return object && object->activeInHierarchy() ? object->GetComponent<Text>() : nullptr;
}

// Before, the menu went when the loading screen came up and never came back: a black window
// with the reason on standard error only.
TEST(MenuLoadFailure, TheErrorIsShownOnTheLoadingScreenAndTheMenuComesBack) {
  // Declared before the stage so that it is destroyed after it.
  BrokenYardContent content;
  World world;
  GameStage stage(world.scene(), Input::kDefaultScreenSize, content.root());
  ASSERT_FALSE(stage.loader->LoadNow("MenuScene").has_value());
  world.Step();
  // The calendar screen is in front of the menu on a fresh store.
  ASSERT_TRUE(testing::TapShown(world, *stage.input, "DailyRewards/MainPanel/LaterButton", 6));
  // With the tutorial marked as started, the Yard card loads directly instead of opening the
  // tutorial offer.
  stage.preferences.SetInt(keys::kTutorialComplete, 1);

  log::LogCapture log;
  for (const char* path :
       {"Menu/Canvas/MainMenu/PlayButton", "Menu/Canvas/SurvivorSelect/SurvivalCard",
        "Menu/Canvas/SurvivalSelect/YardCard"}) {
    ASSERT_TRUE(testing::TapShown(world, *stage.input, path)) << path;
  }
  std::string error;
  // The load takes several frames, so the text is polled. The loop ends at the first message and
  // gives up after 120 frames, leaving the string empty for the checks below to fail on.
  for (int frame = 0; frame < 120 && error.empty(); ++frame) {
    world.Step();
    if (const Text* text = ShownText(world.scene(), "Loader/Screen/Error")) error = text->text;
  }
  // A result of 0 from rfind means the message starts with this text. The next two checks want the
  // file and the offending value in it, so that the cause can be found from the screen alone.
  EXPECT_EQ(error.rfind("Cannot load Yard: ", 0), 0u) << error;
  EXPECT_NE(error.find("Yard.json"), std::string::npos) << error;
  EXPECT_NE(error.find("1e999"), std::string::npos) << error;

  // One second more than the time the error stays up, so the way back to the menu has been taken.
  world.StepSeconds(GameManager::kErrorSeconds + 1);
  SceneObject* menu = world.scene().FindWithTag("MainMenu");
  ASSERT_NE(menu, nullptr) << "the menu came back";
  EXPECT_TRUE(menu->activeInHierarchy());
  EXPECT_EQ(stage.loader->activeSceneName(), "MenuScene");
  EXPECT_FALSE(GameManager::Instance->object().activeSelf()) << "the loading screen is gone";
  // The calendar has to be dismissed a second time, as it was never claimed and the menu came up
  // afresh.
  ASSERT_TRUE(testing::TapShown(world, *stage.input, "DailyRewards/MainPanel/LaterButton", 6));
  EXPECT_TRUE(world.scene().Find("Menu/Canvas/MainMenu/PlayButton")->activeInHierarchy());
  EXPECT_FALSE(log.lines().empty()) << "the failure is logged as well";
}

}  // namespace
}  // namespace rw
