// The HUD lays out for the screen a run plays on: headless runs take --size, and a
// recording replayed on another screen than it was made on lays out for the new one.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "app/headless_runner.h"
#include "app/options.h"
#include "support/temp_directory.h"

namespace rw {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

struct Screen {
  int width, height;
};

nlohmann::json LastSnapshot(const std::filesystem::path& dump) {
  std::ifstream in(dump);
  return nlohmann::json::parse(in)["snapshots"].back();
}

/// The HUD elements of a snapshot that reach outside the screen, by path and rectangle.
std::vector<std::string> HudOffScreen(const nlohmann::json& snapshot, Screen screen) {
  std::vector<std::string> outside;
  for (const auto& element : snapshot["ui"]) {
    const std::string path = element["path"];
    if (!path.starts_with("Player/HUD")) continue;
    const auto& rect = element["rect"];
    const double x = rect[0], y = rect[1], w = rect[2], h = rect[3];
    // Half a pixel of rounding either way.
    if (x < -0.5 || y < -0.5 || x + w > screen.width + 0.5 || y + h > screen.height + 0.5) {
      outside.push_back(path + " " + rect.dump());
    }
  }
  return outside;
}

std::size_t HudElements(const nlohmann::json& snapshot) {
  std::size_t count = 0;
  for (const auto& element : snapshot["ui"]) {
    count += element["path"].get<std::string>().starts_with("Player/HUD");
  }
  return count;
}

Options SizedRun(const testing::TempDirectory& files, Screen screen) {
  Options options;
  options.headless = true;
  options.seconds = 0.5;
  options.dataDirectory = files.path() / "data";
  options.dumpFile = files.path() / "dump.json";
  options.windowWidth = screen.width;
  options.windowHeight = screen.height;
  options.sizeGiven = true;
  return options;
}

constexpr Screen kScreens[] = {{1280, 720}, {1920, 1080}, {2400, 1080}, {800, 480}};

TEST(ScreenSize, EveryShippedLevelKeepsItsWholeHudOnEveryScreenOnBothDevices) {
  for (const char* scene : {"Tutorial", "Evacuation", "Yard", "Hospital"}) {
    for (const char* device : {"touch", "keyboardAndMouse"}) {
      for (const Screen screen : kScreens) {
        SCOPED_TRACE(std::string(scene) + " " + device + " " + std::to_string(screen.width) + "x" +
                     std::to_string(screen.height));
        testing::TempDirectory files;
        Options options = SizedRun(files, screen);
        options.scene = scene;
        options.inputScript = files.path() / "device.json";
        std::ofstream(options.inputScript) << R"({"device": ")" << device << R"(", "events": []})";
        std::ostringstream out, err;
        ASSERT_EQ(RunHeadless(options, out, err), 0) << err.str();
        const nlohmann::json snapshot = LastSnapshot(options.dumpFile);
        EXPECT_GT(HudElements(snapshot), 10u);
        EXPECT_THAT(HudOffScreen(snapshot, screen), ::testing::IsEmpty());
      }
    }
  }
}

// Recorded on the default 1920x1080 screen; a tap on the HUD's settings button there.
TEST(ScreenSize, AReplayOnAnotherScreenLaysTheHudOutForItSaysSoAndStillHitsTheButtons) {
  testing::TempDirectory files;
  Options recorded;
  recorded.headless = true;
  recorded.scene = "Yard";
  recorded.seconds = 2;
  recorded.dataDirectory = files.path() / "recorded";
  recorded.inputScript = files.path() / "script.json";
  std::ofstream(recorded.inputScript)
      << R"({"events": [{"at": 1.0, "tap": [1820, 980], "hold": 0.1}]})";
  recorded.recordFile = files.path() / "run.rec";
  std::ostringstream recordedOut, err;
  ASSERT_EQ(RunHeadless(recorded, recordedOut, err), 0) << err.str();

  struct Replayed {
    Screen screen;
    bool sizeGiven;
    const char* said;  // what the report says of the screens, or null for nothing
  };
  const Replayed replays[] = {
      {{1280, 720}, true, "replay: recorded on a 1920x1080 screen, played on 1280x720"},
      {{1920, 1080}, true, nullptr},
      {{1920, 1080}, false, nullptr},
  };
  for (const Replayed& replay : replays) {
    SCOPED_TRACE(std::to_string(replay.screen.width) + "x" + std::to_string(replay.screen.height));
    testing::TempDirectory data;
    Options options = SizedRun(data, replay.screen);
    options.seconds.reset();
    options.sizeGiven = replay.sizeGiven;
    options.replayFile = recorded.recordFile;
    std::ostringstream out;
    ASSERT_EQ(RunHeadless(options, out, err), 0) << err.str();
    if (replay.said) {
      EXPECT_THAT(out.str(), HasSubstr(replay.said));
    } else {
      EXPECT_THAT(out.str(), Not(HasSubstr("replay: recorded on")));
    }
    const nlohmann::json snapshot = LastSnapshot(options.dumpFile);
    EXPECT_THAT(HudOffScreen(snapshot, replay.screen), ::testing::IsEmpty());
    bool settingsShown = false;
    for (const auto& element : snapshot["ui"]) {
      settingsShown |= element["path"] == "Settings/Panel/DoneButton";
    }
    EXPECT_TRUE(settingsShown) << "the recorded tap opened the settings";
  }
}

/// Pairs of shown HUD texts in a snapshot whose lines cross each other, by path.
std::vector<std::string> HudTextsOverlapping(const nlohmann::json& snapshot) {
  std::vector<const nlohmann::json*> texts;
  for (const auto& element : snapshot["ui"]) {
    if (element.contains("lines") && element["path"].get<std::string>().starts_with("Player/HUD")) {
      texts.push_back(&element);
    }
  }
  std::vector<std::string> crossing;
  for (std::size_t i = 0; i < texts.size(); ++i) {
    for (std::size_t j = i + 1; j < texts.size(); ++j) {
      // Copies of one floating text (points rising from a kill) may ride over each other.
      if ((*texts[i])["path"] == (*texts[j])["path"]) continue;
      const auto& a = (*texts[i])["lines"];
      const auto& b = (*texts[j])["lines"];
      // Half a pixel of rounding either way.
      const double across = std::min(double(a[0]) + double(a[2]), double(b[0]) + double(b[2])) -
                            std::max(double(a[0]), double(b[0]));
      const double down = std::min(double(a[1]) + double(a[3]), double(b[1]) + double(b[3])) -
                          std::max(double(a[1]), double(b[1]));
      if (across > 0.5 && down > 0.5) {
        crossing.push_back((*texts[i])["path"].get<std::string>() + " x " +
                           (*texts[j])["path"].get<std::string>() + " at " +
                           std::to_string(snapshot["time"].get<double>()) + " s");
      }
    }
  }
  return crossing;
}

// The wave and boss banners, the wave panel and the objective all share the top of the
// screen; on a wide screen the canvas is shorter, so what fits at 1920x1080 can collide.
TEST(ScreenSize, NoShownHudTextsCrossEachOtherThroughTheShippedLevelsOnEveryScreen) {
  struct Level {
    const char* scene;
    double seconds;  // long enough for its banners: Evacuation's hold-out waves and boss
  };
  const Level levels[] = {{"Tutorial", 12}, {"Evacuation", 57}, {"Yard", 12}, {"Hospital", 12}};
  for (const Level& level : levels) {
    for (const Screen screen : kScreens) {
      SCOPED_TRACE(std::string(level.scene) + " " + std::to_string(screen.width) + "x" +
                   std::to_string(screen.height));
      testing::TempDirectory files;
      Options options = SizedRun(files, screen);
      options.scene = level.scene;
      options.seconds = level.seconds;
      options.autoplay = true;
      options.seed = 2;
      for (int frame = 30; frame < int(level.seconds * 60); frame += 30) {
        options.dumpFrames.push_back(frame);
      }
      std::ostringstream out, err;
      ASSERT_EQ(RunHeadless(options, out, err), 0) << err.str();
      std::ifstream in(options.dumpFile);
      const nlohmann::json dump = nlohmann::json::parse(in);
      ASSERT_GT(dump["snapshots"].size(), std::size_t(level.seconds));
      std::vector<std::string> crossing;
      for (const auto& snapshot : dump["snapshots"]) {
        for (std::string& pair : HudTextsOverlapping(snapshot)) crossing.push_back(pair);
      }
      EXPECT_THAT(crossing, ::testing::IsEmpty());
    }
  }
}

}  // namespace
}  // namespace rw
