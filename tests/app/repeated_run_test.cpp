// Every run starts a new game, even when a test runs several in one process: a run that
// inherited an earlier run's wave would place stronger zombies in the Evacuation's
// streets and play differently.

#include <gtest/gtest.h>

#include <regex>
#include <sstream>
#include <string>

#include "app/headless_runner.h"
#include "app/options.h"
#include "menus/game_manager.h"
#include "support/temp_directory.h"

namespace rw {
namespace {

/// What a run printed, without its wall times and the folder of its store.
std::string PlayOf(const Options& options) {
  std::ostringstream out, err;
  EXPECT_EQ(RunHeadless(options, out, err), 0) << err.str();
  static const std::regex elsewhere(R"([0-9.]+ (s )?wall( s)?|preferences: .*)");
  return std::regex_replace(out.str(), elsewhere, "");
}

TEST(RepeatedRuns, ASecondRunInTheSameProcessPlaysExactlyAsTheFirst) {
  testing::TempDirectory first, second;
  Options options;
  options.headless = true;
  options.scene = "Evacuation";
  options.autoplay = true;
  options.seed = 2;
  options.seconds = 80;
  options.dataDirectory = first.path();
  const std::string played = PlayOf(options);
  ASSERT_GT(GameManager::wave, 2) << "the first run must leave a later wave behind";
  ASSERT_NE(played.find("level finished"), std::string::npos) << played;

  options.dataDirectory = second.path();
  EXPECT_EQ(PlayOf(options), played);
}

}  // namespace
}  // namespace rw
