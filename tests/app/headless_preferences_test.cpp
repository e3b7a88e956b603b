#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "app/headless_runner.h"
#include "platform/log.h"
#include "support/temp_directory.h"

namespace rw {
namespace {

using ::testing::HasSubstr;

Options OneFrameIn(const std::filesystem::path& dataDirectory) {
  Options options;
  options.headless = true;
  options.frames = 1;
  options.dataDirectory = dataDirectory;
  return options;
}

TEST(HeadlessPreferencesTest, OpensTheStoreInTheDataDirectory) {
  testing::TempDirectory directory;
  std::ostringstream out, err;
  log::LogCapture capture;
  EXPECT_EQ(0, RunHeadless(OneFrameIn(directory.path() / "rotwalker"), out, err));
  const std::filesystem::path file = directory.path() / "rotwalker" / "preferences.db";
  EXPECT_TRUE(std::filesystem::is_regular_file(file));
  EXPECT_THAT(out.str(), HasSubstr("preferences: " + file.string()));
  EXPECT_TRUE(capture.lines().empty());
}

TEST(HeadlessPreferencesTest, AnUnusableDataDirectoryIsReportedAndTheRunGoesOn) {
  testing::TempDirectory directory;
  std::ofstream(directory.path() / "taken") << "a file, not a directory";
  std::ostringstream out, err;
  log::LogCapture capture;
  EXPECT_EQ(0, RunHeadless(OneFrameIn(directory.path() / "taken" / "rotwalker"), out, err));
  EXPECT_THAT(out.str(), HasSubstr("preferences: in memory only"));
  ASSERT_EQ(1u, capture.lines().size());
  EXPECT_THAT(capture.lines()[0].text, HasSubstr((directory.path() / "taken").string()));
}

}  // namespace
}  // namespace rw
