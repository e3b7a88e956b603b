#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "app/options.h"
#include "app/windowed_runner.h"
#include "platform/log.h"
#include "support/temp_directory.h"

namespace rw {
namespace {

// The largest size the command line takes is more than a software driver can hold buffers
// for; before, the driver's refusal escaped every handler and aborted the game.
TEST(OversizedWindow, AWindowTheDriverCannotDrawEndsTheRunWithAMessage) {
  testing::TempDirectory data;
  ParsedCommandLine parsed = ParseCommandLine(
      {"--size", "16384x16384", "--seconds", "0.1", "--data-dir", data.path().string()});
  ASSERT_TRUE(parsed.options) << parsed.message;
  std::ostringstream out, err;
  log::LogCapture quiet;
  const int code = RunWindowed(*parsed.options, out, err);
  if (code == 0) GTEST_SKIP() << "this driver draws 16384x16384 frames";
  if (err.str().find("Run 'rotwalker --headless'") != std::string::npos) {
    GTEST_SKIP() << "no window here: " << err.str();
  }
  EXPECT_TRUE(code == 1 || code == 2) << code;
  EXPECT_NE(err.str().find("16384x16384"), std::string::npos) << err.str();
  EXPECT_NE(err.str().find("smaller --size"), std::string::npos) << err.str();
}

}  // namespace
}  // namespace rw
