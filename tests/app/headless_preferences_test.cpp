/*
 * Covers where a headless run keeps its preferences: in the given data directory, in memory when
 * that directory cannot be used, or in a default place worked out from the environment. The run
 * tests go through RunHeadless and read its output, its log and the disk. The default place is
 * tested through DefaultDataDirectory, with ScopedVariable changing the environment and putting it
 * back.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "app/headless_runner.h"
#include "app/options.h"
#include "platform/log.h"
#include "support/temp_directory.h"

namespace rw {
namespace {

using ::testing::HasSubstr;

// A single frame keeps the tests short while still making a full run. An empty path stands for no
// directory given.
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
  // The rotwalker directory does not exist yet, so the run has to create it.
  EXPECT_EQ(0, RunHeadless(OneFrameIn(directory.path() / "rotwalker"), out, err));
  const std::filesystem::path file = directory.path() / "rotwalker" / "preferences.db";
  EXPECT_TRUE(std::filesystem::is_regular_file(file));
  EXPECT_THAT(out.str(), HasSubstr("preferences: " + file.string()));
  EXPECT_TRUE(capture.lines().empty());
}

TEST(HeadlessPreferencesTest, AnUnusableDataDirectoryIsReportedAndTheRunGoesOn) {
  testing::TempDirectory directory;
  // An ordinary file stands where a parent directory is needed, so the directory below it cannot
  // be created. The run still exits 0, with one log line that names the path.
  std::ofstream(directory.path() / "taken") << "a file, not a directory";
  std::ostringstream out, err;
  log::LogCapture capture;
  EXPECT_EQ(0, RunHeadless(OneFrameIn(directory.path() / "taken" / "rotwalker"), out, err));
  EXPECT_THAT(out.str(), HasSubstr("preferences: in memory only"));
  ASSERT_EQ(1u, capture.lines().size());
  EXPECT_THAT(capture.lines()[0].text, HasSubstr((directory.path() / "taken").string()));
}

/// Sets (or, for null, unsets) an environment variable for the life of the object.
class ScopedVariable {
 public:
  ScopedVariable(const char* name, const char* value) : name_(name) {
    // Copied into a string because the pointer from getenv may no longer be good once the variable
    // is set again.
    if (const char* old = std::getenv(name)) old_ = old;
    if (value) {
      setenv(name, value, 1);
    } else {
      unsetenv(name);
    }
  }
  ~ScopedVariable() {
    // An empty optional means the variable was unset, which is not the same as set to an empty
    // string, so each is put back as it was.
    if (old_) {
      setenv(name_, old_->c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }

 private:
  // Not copied, so the name must outlive the object; string literals do.
  const char* name_;
  std::optional<std::string> old_;
};

// An absolute XDG_DATA_HOME wins. Unset, empty or relative, it gives way to HOME plus
// .local/share, and HOME must be absolute too: "data" with an empty HOME gives no place at all.
TEST(HeadlessPreferencesTest, TheDefaultPlaceFollowsTheXdgRulesAndIgnoresRelativePaths) {
  const struct {
    const char* xdg;
    const char* home;
    const char* expected;  ///< null: no default place
  } cases[] = {
      {"/data", "/home/ann", "/data/rotwalker"},
      {"data", "/home/ann", "/home/ann/.local/share/rotwalker"},  // relative: ignored
      {"", "/home/ann", "/home/ann/.local/share/rotwalker"},
      {nullptr, "/home/ann", "/home/ann/.local/share/rotwalker"},
      {nullptr, nullptr, nullptr},
      {"data", "", nullptr},
      {nullptr, "ann", nullptr},
  };
  for (const auto& c : cases) {
    // Null is replaced first, as building a string from a null pointer is undefined.
    SCOPED_TRACE(std::string(c.xdg ? c.xdg : "(unset)") + " " + (c.home ? c.home : "(unset)"));
    // Both go out of scope at the end of each pass, so no row sees the values of the row before.
    ScopedVariable xdg("XDG_DATA_HOME", c.xdg);
    ScopedVariable home("HOME", c.home);
    const std::optional<std::filesystem::path> directory = DefaultDataDirectory();
    if (c.expected) {
      ASSERT_TRUE(directory);
      EXPECT_EQ(*directory, c.expected);
    } else {
      EXPECT_FALSE(directory);
    }
  }
}

TEST(HeadlessPreferencesTest, WithoutAHomeARunAsksForADataDirectoryInsteadOfGuessing) {
  testing::TempDirectory directory;
  ScopedVariable xdg("XDG_DATA_HOME", nullptr);
  ScopedVariable home("HOME", nullptr);
  std::ostringstream out, err;
  log::LogCapture capture;
  EXPECT_EQ(1, RunHeadless(OneFrameIn({}), out, err));
  EXPECT_THAT(err.str(), HasSubstr("pass --data-dir DIR"));
  // A relative .local here would mean the missing home had been treated as an empty path.
  EXPECT_FALSE(std::filesystem::exists(".local"));
}

}  // namespace
}  // namespace rw
