// The first-run set-up before the first scene: a level named on the command line gets it
// before it loads; the menu, named or by default, counts its build and runs it itself.

#include <gtest/gtest.h>

#include <sstream>

#include "app/headless_runner.h"
#include "app/options.h"
#include "platform/log.h"
#include "platform/preferences.h"
#include "state/preference_keys.h"
#include "support/temp_directory.h"

namespace rw {
namespace {

// Before, naming the menu ran the set-up first and the menu's build then counted 2.
TEST(MenuFirstRun, TheMenuCountsItsFirstBuildAsOneHoweverItIsStarted) {
  const struct {
    const char* scene;
    int firstRun;
    int secondRun;
  } cases[] = {{"", 1, 2}, {"MenuScene", 1, 2}, {"Yard", 1, 1}};
  for (const auto& c : cases) {
    testing::TempDirectory directory;
    Options options;
    options.headless = true;
    options.frames = 2;
    options.scene = c.scene;
    options.dataDirectory = directory.path();
    for (const int expected : {c.firstRun, c.secondRun}) {
      std::ostringstream out, err;
      log::LogCapture quiet;
      ASSERT_EQ(RunHeadless(options, out, err), 0) << err.str();
      const PreferenceStore store = PreferenceStore::Open(directory.path());
      EXPECT_TRUE(store.HasKey(keys::kFirstTimeSetup)) << c.scene;
      EXPECT_EQ(store.GetInt(keys::kMenuOpenAmount), expected) << "scene \"" << c.scene << "\"";
    }
  }
}

}  // namespace
}  // namespace rw
