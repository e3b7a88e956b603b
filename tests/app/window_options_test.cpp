/*
 * Checks how the command line becomes window settings: the defaults, the accepted forms of a size,
 * and the refusals. A refused command line carries no options, but an exit code of 2 and a message
 * naming what was wrong.
 */
#include <gtest/gtest.h>

#include "app/options.h"

namespace rw {
namespace {

TEST(WindowOptions, WindowedAtTheDefaultSizeUnlessAsked) {
  Options options = *ParseCommandLine({}).options;
  EXPECT_FALSE(options.fullscreen);
  EXPECT_EQ(options.windowWidth, 1280);
  EXPECT_EQ(options.windowHeight, 720);

  // Parsed afresh, so nothing is left over from the defaults above.
  options = *ParseCommandLine({"--fullscreen", "--size", "1920x1080"}).options;
  EXPECT_TRUE(options.fullscreen);
  EXPECT_EQ(options.windowWidth, 1920);
  EXPECT_EQ(options.windowHeight, 1080);
  EXPECT_FALSE(ParseCommandLine({"--windowed"}).options->fullscreen);
}

TEST(WindowOptions, BadSizesAndContradictionsAreRefusedWithAMessage) {
  // Each breaks one rule: a missing side, a zero or negative side, a space, trailing text, too
  // large a number, or no number.
  for (const char* size : {"1280", "1280x", "x720", "0x720", "1280x-1", "12 80x720", "1280x720x",
                           "99999x720", "wide"}) {
    SCOPED_TRACE(size);
    ParsedCommandLine parsed = ParseCommandLine({"--size", size});
    EXPECT_FALSE(parsed.options);
    EXPECT_EQ(parsed.exitCode, 2);
    EXPECT_NE(parsed.message.find("WIDTHxHEIGHT"), std::string::npos) << parsed.message;
  }
  ParsedCommandLine both = ParseCommandLine({"--windowed", "--fullscreen"});
  EXPECT_EQ(both.exitCode, 2);
  EXPECT_NE(both.message.find("--fullscreen"), std::string::npos);
}

TEST(WindowOptions, ParseWindowSizeReadsWholeNumbersOnly) {
  EXPECT_EQ(ParseWindowSize("800x600"), (std::pair{800, 600}));
  // 16384 is still accepted while 99999 above is not, and a side may be as small as 1.
  EXPECT_EQ(ParseWindowSize("16384x1"), (std::pair{16384, 1}));
  EXPECT_FALSE(ParseWindowSize("800.5x600"));
  EXPECT_FALSE(ParseWindowSize("+800x600"));
}

}  // namespace
}  // namespace rw
