/*
 * Tests two ways of opening an address: one that only records it and one that hands it to xdg-open
 * in a child process. For the second, the fixture points PATH at an empty temporary directory, so
 * each test decides whether an opener exists and what it does. Results are read back from a file
 * the script writes, from captured log lines or from the state of the child. WaitForOpeners has to
 * come before checks on what a child did, because OpenAddress can return while it is still
 * running.
 */
#include "platform/application.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/log.h"

namespace rw {
namespace {

namespace fs = std::filesystem;

TEST(RecordingApplicationTest, RemembersEveryAddressInOrder) {
  RecordingApplication application;
  application.OpenAddress("market://details?id=com.rotwalker.game");
  application.OpenAddress("https://example.com");
  EXPECT_EQ(
      (std::vector<std::string>{"market://details?id=com.rotwalker.game", "https://example.com"}),
      application.opened());
}

TEST(RecordingApplicationTest, IdentifierCanBeSet) {
  RecordingApplication application;
  EXPECT_EQ("com.rotwalker.game", application.Identifier());
  application.SetIdentifier("com.example.other");
  EXPECT_EQ("com.example.other", application.Identifier());
}

TEST(DesktopApplicationTest, IdentifiesAsTheGameUnlessGivenAnother) {
  EXPECT_EQ("com.rotwalker.game", DesktopApplication().Identifier());
  EXPECT_EQ("com.example.other", DesktopApplication("com.example.other").Identifier());
}

// Puts a fake xdg-open that records its arguments alone on PATH.
class DesktopOpenerTest : public testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp replaces the X characters in place, so it needs a writable string, and directory_
    // can only be taken from it afterwards.
    std::string pattern = (fs::temp_directory_path() / "rotwalker-opener-XXXXXX").string();
    ASSERT_NE(nullptr, mkdtemp(pattern.data()));
    directory_ = pattern;
    if (const char* path = std::getenv("PATH")) savedPath_ = path;
    setenv("PATH", directory_.c_str(), 1);
  }

  void TearDown() override {
    setenv("PATH", savedPath_.c_str(), 1);
    fs::remove_all(directory_);
  }

  void InstallFakeOpener() {
    // The script writes the argument count and then each argument on its own line, so a single
    // address x is recorded as "1\nx\n".
    const fs::path script = directory_ / "xdg-open";
    // The temporary stream closes at the end of this statement, so the script is complete on disk
    // before it is made executable.
    std::ofstream(script) << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > '" << arguments().string()
                          << "'\n";
    fs::permissions(script, fs::perms::owner_all);
  }

  fs::path arguments() const { return directory_ / "arguments"; }

  // Gives an empty string if the opener never ran, since there is no file to read.
  std::string RecordedArguments() const {
    std::ifstream file(arguments());
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  }

  fs::path directory_;
  std::string savedPath_;
};

TEST_F(DesktopOpenerTest, PassesTheAddressAsOneUnexpandedArgument) {
  InstallFakeOpener();
  // A shell anywhere on the way would split this at the spaces or expand the substitutions, the
  // variable and the star, and the recorded count or text would change.
  const std::string address = "https://example.com/a b?x=1&y=2; rm -rf x $(id) `id` $HOME *";
  DesktopApplication application;
  log::LogCapture capture;
  application.OpenAddress(address);
  application.WaitForOpeners();
  EXPECT_EQ("1\n" + address + "\n", RecordedArguments());
  EXPECT_TRUE(capture.lines().empty());
}

TEST_F(DesktopOpenerTest, AnOpenerWithoutAHandlerIsOneErrorLineAndItsOwnWordsStayOut) {
  const fs::path script = directory_ / "xdg-open";
  std::ofstream(script) << "#!/bin/sh\necho no method available >&2\necho for \"$1\" >&2\nexit 3\n";
  fs::permissions(script, fs::perms::owner_all);
  DesktopApplication application;
  log::LogCapture capture;
  application.OpenAddress("market://details?id=com.rotwalker.game");
  application.WaitForOpeners();
  ASSERT_EQ(1u, capture.lines().size());
  EXPECT_EQ(log::Level::kError, capture.lines()[0].level);
  EXPECT_EQ(capture.lines()[0].text,
            "could not open address \"market://details?id=com.rotwalker.game\": xdg-open exited "
            "with status 3");
}

TEST_F(DesktopOpenerTest, MissingOpenerIsReportedAsAnError) {
  DesktopApplication application;
  log::LogCapture capture;
  application.OpenAddress("https://example.com");
  // There is no WaitForOpeners before this, so a failure to start must be logged by the time
  // OpenAddress returns.
  ASSERT_EQ(1u, capture.lines().size());
  EXPECT_EQ(log::Level::kError, capture.lines()[0].level);
  EXPECT_NE(std::string::npos, capture.lines()[0].text.find("xdg-open"));
}

TEST_F(DesktopOpenerTest, AddressStartingWithDashIsRefused) {
  InstallFakeOpener();
  DesktopApplication application;
  log::LogCapture capture;
  application.OpenAddress("--help");
  application.WaitForOpeners();
  // The fake opener is installed, so a missing arguments file shows that nothing was launched, not
  // that there was nothing to launch.
  EXPECT_FALSE(fs::exists(arguments()));
  ASSERT_EQ(1u, capture.lines().size());
  EXPECT_EQ(log::Level::kError, capture.lines()[0].level);
}

TEST_F(DesktopOpenerTest, FinishedOpenerIsCollectedByTheNextCallWithoutWaiting) {
  InstallFakeOpener();
  DesktopApplication application;
  log::LogCapture capture;
  application.OpenAddress("https://example.com");
  // Block until the opener has exited but leave it uncollected.
  siginfo_t info{};
  ASSERT_EQ(0, waitid(P_ALL, 0, &info, WEXITED | WNOWAIT));
  // A refused address starts no child of its own, so any change in the children comes from
  // collecting the first one.
  application.OpenAddress("-refused");
  // With no children left waitpid fails with ECHILD; an exited but uncollected opener would have
  // its process id returned instead.
  EXPECT_EQ(-1, waitpid(-1, nullptr, WNOHANG));
  EXPECT_EQ(ECHILD, errno);
}

}  // namespace
}  // namespace rw
