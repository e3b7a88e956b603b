/*
 * Checks how the command line's options choose a scene and what a headless run prints about it.
 * Most tests take options from the fixture, which points at a small content folder made for tests,
 * change a field or two and pass them to `RunHeadless` with the fixture's streams. Exit codes
 * carry meaning: 0 for a finished run, 2 for a command line or scene name that cannot be used, 1
 * for a scene file that is found but broken.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "app/game_components.h"
#include "app/headless_runner.h"
#include "app/options.h"
#include "app/scene_list.h"
#include "platform/log.h"
#include "support/temp_directory.h"

namespace rw {
namespace {

using ::testing::HasSubstr;

std::filesystem::path Fixtures() {
  return std::filesystem::path(ROTWALKER_FIXTURES_DIR) / "content";
}

class SceneOptions : public ::testing::Test {
 protected:
  Options HeadlessWith(std::string scene) {
    Options options;
    options.headless = true;
    options.frames = 2;
    options.dataDirectory = data.path();
    options.contentDirectory = Fixtures();
    options.scene = std::move(scene);
    return options;
  }

  testing::TempDirectory data;
  std::ostringstream out, err;
  log::LogCapture capture;
};

TEST_F(SceneOptions, EveryModulesComponentsRegisterTogether) {
  // Two modules claiming one name or one type would throw here.
  ComponentRegistry registry;
  RegisterGameComponents(registry);
  EXPECT_NE(registry.Find("AudioSource"), nullptr);
  EXPECT_NE(registry.Find("NavMeshAgent"), nullptr);
}

TEST_F(SceneOptions, FlagsAreRead) {
  ParsedCommandLine parsed = ParseCommandLine({"--headless", "--scene", "Plain"});
  ASSERT_TRUE(parsed.options);
  EXPECT_EQ(parsed.options->scene, "Plain");
  EXPECT_FALSE(parsed.options->listScenes);
  EXPECT_TRUE(ParseCommandLine({"--list-scenes"}).options->listScenes);
  EXPECT_EQ(ParseCommandLine({"--scene"}).exitCode, 2);
}

TEST_F(SceneOptions, ListScenesPrintsTheBuildList) {
  Options options;
  options.contentDirectory = Fixtures();
  EXPECT_EQ(PrintSceneList(options, out, err), 0);
  EXPECT_EQ(out.str(), "0 First\n1 Second\n");

  // Default options point at the shipped content, so this second call lists the game's own scenes.
  // It needs its own stream because `out` already holds the first list.
  std::ostringstream game;
  EXPECT_EQ(PrintSceneList(Options{}, game, err), 0);
  EXPECT_THAT(game.str(), HasSubstr("0 MenuScene\n"));
}

TEST_F(SceneOptions, HeadlessRunLoadsTheNamedScene) {
  EXPECT_EQ(RunHeadless(HeadlessWith("Plain"), out, err), 0) << err.str();
  EXPECT_THAT(out.str(), HasSubstr(", 4 objects,"));
  // Plain has a scene file but is not in the fixture's build list of First and Second, hence the
  // index -1.
  EXPECT_THAT(out.str(), HasSubstr("scene: Plain (build index -1)"));
}

TEST_F(SceneOptions, WithoutASceneNamedTheRunStartsTheBuildListsFirst) {
  Options options = HeadlessWith("");
  options.contentDirectory = DefaultContentDirectory();  // as the window would: the menu
  EXPECT_EQ(RunHeadless(options, out, err), 0) << err.str();
  EXPECT_THAT(out.str(), HasSubstr("scene: MenuScene (build index 0)"));
}

TEST_F(SceneOptions, AScriptedScreenshotKeySaysAHeadlessRunDrawsNoPicture) {
  Options options = HeadlessWith("Plain");
  options.inputScript = data.path() / "script.json";
  // The event gives no time, and the message below shows it arriving at frame 1, within the two
  // frames these options run.
  std::ofstream(options.inputScript) << R"({"events": [{"key": "F12"}]})";
  EXPECT_EQ(RunHeadless(options, out, err), 0) << err.str();
  EXPECT_THAT(out.str(), HasSubstr("screenshot: none at frame 1, a headless run draws no picture"));
}

TEST_F(SceneOptions, ABadSceneNameIsAClearErrorWithExitCodeTwo) {
  EXPECT_EQ(RunHeadless(HeadlessWith("Nowhere"), out, err), 2);
  EXPECT_EQ(err.str(),
            "rotwalker: cannot load scene \"Nowhere\": scenes/Nowhere.json: file not found\n");
  std::ostringstream err2;
  // Followed literally, this path would lead back to the existing Plain scene, so the refusal is
  // about the form of the name and not about a missing file.
  EXPECT_EQ(RunHeadless(HeadlessWith("../scenes/Plain"), out, err2), 2);
  EXPECT_THAT(err2.str(), HasSubstr("refused"));
}

TEST_F(SceneOptions, ABrokenSceneFileIsAnErrorNamingTheFault) {
  EXPECT_EQ(RunHeadless(HeadlessWith("Malformed"), out, err), 1);
  EXPECT_THAT(err.str(), HasSubstr("scenes/Malformed.json: line 3, column 22: malformed JSON"));
}

}  // namespace
}  // namespace rw
