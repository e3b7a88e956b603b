/*
 * Tests the loading screen that lives on from scene to scene, using two small scenes written as
 * JSON below. A load covers the screen, shows progress and hides the screen again once the new
 * scene is in. Both scenes bring a loader of their own, so each arrival also tests that the first
 * one stays the only one. Failed loads take one of two ways: back to the menu after a delay, or
 * staying put when the menu itself failed.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "menus/game_manager.h"
#include "menus/loading_screen.h"
#include "menus/menu_manager.h"
#include "platform/log.h"
#include "platform/ui.h"
#include "state/preference_keys.h"
#include "support/content_stage.h"

namespace rw {
namespace {

using testing::ContentStage;

// Values beginning with "@" point to objects by their scene path. The screen is inactive here, and
// the loader has to switch it on itself.
const std::string kLoader = R"({"name": "Loader", "components": [
    {"type": "RectTransform"}, {"type": "Canvas"},
    {"type": "GameManager", "fields": {"canvas": "@Loader/Screen",
      "fillImage": "@Loader/Screen/Bar", "percentLoadedText": "@Loader/Screen/Percent",
      "tipText": "@Loader/Screen/Tip", "tips": ["Aim for the head.", "Reload behind cover."]}}],
  "children": [{"name": "Screen", "active": false, "components": [{"type": "RectTransform"}],
    "children": [
      {"name": "Bar", "components": [{"type": "RectTransform"}, {"type": "Image"}]},
      {"name": "Percent", "components": [{"type": "RectTransform"}, {"type": "Text"}]},
      {"name": "Tip", "components": [{"type": "RectTransform"}, {"type": "Text"}]}]}]})";

const std::string kMenu = R"({"objects": [)" + kLoader + R"(,
  {"name": "Menu", "tag": "MainMenu", "components": [{"type": "MenuManager"}]}]})";
const std::string kLevel = R"({"objects": [)" + kLoader + R"(, {"name": "Street"}]})";

class Loader : public ::testing::Test {
 protected:
  void SetUp() override {
    // LoadNow returns a value only when it fails, so an empty result means the menu scene is in.
    ASSERT_FALSE(stage.loader->LoadNow("MenuScene").has_value());
    manager = GameManager::Instance;
    ASSERT_NE(manager, nullptr);
  }

  Text& Label(const char* path) {
    return *stage.scene().Find(std::string("Loader/Screen/") + path)->GetComponent<Text>();
  }

  // Only two scenes are listed, so a load by index 7 has nothing to find.
  ContentStage stage{{{"MenuScene", kMenu}, {"Street", kLevel}}, {"MenuScene", "Street"}};
  GameManager* manager = nullptr;
};

TEST_F(Loader, FirstLoaderIsTheInstanceKeptAcrossScenesAndStartsHidden) {
  EXPECT_TRUE(manager->object().keptAcrossScenes());
  // Hiding works by switching off the loader's own object; the screen below it stays active and
  // shows again along with its parent.
  EXPECT_FALSE(manager->object().activeSelf());
  EXPECT_FALSE(manager->isLoading);
  EXPECT_TRUE(manager->canvas->activeSelf()) << "the screen is switched on for later shows";
}

TEST_F(Loader, PlayGameCoversTheScreenWithATipAndRemovesTheMenu) {
  SceneObject* menu = stage.scene().FindWithTag("MainMenu");
  stage.preferences.SetInt(keys::kTutorialComplete, 1);
  // The top of the random range has to give the last tip, index 1 of two, and not run past the
  // end.
  stage.world.random().Queue({1.0f});
  menu->GetComponent<MenuManager>()->PlayGame("Street");

  EXPECT_TRUE(manager->object().activeSelf());
  EXPECT_TRUE(manager->isLoading);
  ASSERT_NE(manager->currentLoadingOperation, nullptr);
  EXPECT_EQ(Label("Tip").text, "Tip: Reload behind cover.");
  EXPECT_EQ(Label("Percent").text, "0");
  stage.world.Step();
  EXPECT_EQ(stage.scene().FindWithTag("MainMenu"), nullptr);
}

TEST_F(Loader, LoadShowsProgressThenHidesAndTheArrivingCopyRemovesItself) {
  GameManager::wave = 4;
  LoadThroughLoader(stage.scene(), std::string("Street"));
  // Keeps a copy of the shared operation, because the manager drops its own when the load ends.
  auto operation = manager->currentLoadingOperation;
  stage.FinishLoading();
  stage.world.Step();

  EXPECT_TRUE(operation->done());
  EXPECT_FALSE(operation->failed());
  EXPECT_EQ(GameManager::Instance, manager);
  EXPECT_FALSE(manager->object().activeSelf());
  EXPECT_FALSE(manager->isLoading);
  EXPECT_EQ(manager->currentLoadingOperation, nullptr);
  EXPECT_EQ(Label("Percent").text, "100");
  EXPECT_NE(stage.scene().Find("Street"), nullptr);
  int loaders = 0;
  // The comparison adds 1 for every root named "Loader"; two would mean the arriving copy had
  // stayed.
  for (SceneObject* root : stage.scene().RootObjects()) loaders += root->name == "Loader";
  EXPECT_EQ(loaders, 1);
  EXPECT_EQ(GameManager::wave, 4) << "the wave number lives on across scenes";
  // The wave number is static and outlives the test, so it is put back for those that follow.
  GameManager::wave = 1;
}

TEST_F(Loader, FailedLoadKeepsTheScreenUpAWhileThenReturnsToTheMenu) {
  log::LogCapture quiet;
  LoadThroughLoader(stage.scene(), 7);
  stage.FinishLoading();
  stage.world.Step();
  EXPECT_FALSE(manager->isLoading);
  EXPECT_TRUE(manager->object().activeSelf()) << "the menu is gone; the screen stays";
  ASSERT_EQ(quiet.lines().size(), 1u);

  // Waits just beyond the error delay, after which the loader starts a load of the menu by itself;
  // that one has to be finished too.
  stage.world.StepSeconds(GameManager::kErrorSeconds + 0.1);
  stage.FinishLoading();
  stage.world.Step();
  EXPECT_FALSE(manager->object().activeSelf());
  EXPECT_EQ(stage.loader->activeSceneName(), "MenuScene");
  EXPECT_NE(stage.scene().FindWithTag("MainMenu"), nullptr);
}

TEST_F(Loader, AFailedMenuLoadHidesTheScreenAndKeepsTheScene) {
  // Moves to the other scene first, so that staying put can be told apart from arriving in the
  // menu.
  ASSERT_FALSE(stage.loader->LoadNow("Street").has_value());
  stage.world.Step();
  log::LogCapture quiet;
  // Replaces the menu's file with broken JSON, so the load fails on its content and not on an
  // unknown name.
  std::ofstream(stage.directory.path() / "scenes" / "MenuScene.json") << "{broken";
  LoadThroughLoader(stage.scene(), std::string("MenuScene"));
  stage.FinishLoading();
  stage.world.Step();
  EXPECT_FALSE(manager->object().activeSelf());
  EXPECT_EQ(stage.loader->activeSceneName(), "Street");
  stage.world.StepSeconds(GameManager::kErrorSeconds + 0.1);
  EXPECT_EQ(stage.loader->activeSceneName(), "Street") << "no second try";
}

TEST_F(Loader, ProgressFillsTheBarAndRoundsThePercentageUp) {
  const struct {
    // 0.001 is 0.1 percent and shows as 1; 0.994 is 99.4 and shows as 100; exactly 0 stays 0. The
    // bar takes the unrounded value.
    float progress;
    const char* text;
  } cases[] = {{0.5f, "50"}, {0.001f, "1"}, {0.0f, "0"}, {1.0f, "100"}, {0.994f, "100"}};
  for (const auto& c : cases) {
    manager->SetProgress(c.progress);
    EXPECT_EQ(Label("Percent").text, c.text) << c.progress;
    EXPECT_FLOAT_EQ(manager->fillImage->fillAmount, c.progress) << c.progress;
  }
}

TEST_F(Loader, LoadingScreenLabelShowsItsNumberEveryFrame) {
  SceneObject& label = stage.scene().CreateObject("Label");
  Text& text = label.AddComponent<Text>();
  auto& screen = label.AddComponent<LoadingScreen>();
  screen.loadingText = text;
  screen.loadingProgress = 42;
  stage.world.Step();
  EXPECT_EQ(text.text, "42");
  // The number itself hasn't changed, so only a label written anew every frame gets back to 42.
  text.text = "changed";
  stage.world.Step();
  EXPECT_EQ(text.text, "42");
}

}  // namespace
}  // namespace rw
