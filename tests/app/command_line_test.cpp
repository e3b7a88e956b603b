/*
 * Feeds argument lists to ParseCommandLine and checks both ways it can answer: filled options, or
 * no options with an exit code and a message. One test holds values just outside what is accepted
 * or malformed, the other holds values at the limits, which must come through without rounding.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "app/options.h"

namespace rw {
namespace {

// One command line that must be refused, with the text that shows it was refused for the right
// reason.
struct RefusedCase {
  std::vector<std::string> arguments;
  const char* named;  ///< what the message must mention
};

// Values a run would otherwise misread: overflowing frame counts, NaN game time, wrapped
// or saturated seeds, empty names that fall back to something else.
TEST(CommandLine, ValuesThatWouldBeMisreadAreRefusedWithExitCodeTwo) {
  // Some rows sit right beside an accepted value. At 1/60 s a frame, 0.005 s is 0.3 of a frame and
  // rounds to none, while 0.01 s is 0.6 and rounds to one. 1e18 s is a finite number but makes
  // 6e19 frames, more than 64 bits can count. The long seed is 2^64 and the long frame count 2^63,
  // each one past its type's maximum.
  const RefusedCase cases[] = {
      {{"--headless", "--seconds", "1e18"}, "--seconds"},
      {{"--headless", "--seconds", "1e308"}, "--seconds"},
      {{"--headless", "--seconds", "1e999"}, "--seconds"},
      {{"--headless", "--seconds", "nan"}, "--seconds"},
      {{"--headless", "--seconds", "inf"}, "--seconds"},
      {{"--headless", "--seconds", "1e-300"}, "--seconds"},
      {{"--headless", "--seconds", "0.005"}, "one headless frame"},
      {{"--headless", "--seconds", "-1"}, "--seconds"},
      {{"--headless", "--frame-time", "1e-300"}, "--frame-time"},
      {{"--headless", "--frame-time", "nan"}, "--frame-time"},
      {{"--headless", "--frame-time", "0.5"}, "--frame-time"},
      {{"--headless", "--frame-time", "0"}, "--frame-time"},
      {{"--seed", "-1"}, "--seed"},
      {{"--seed", "18446744073709551616"}, "--seed"},
      {{"--seed", "1e3"}, "--seed"},
      {{"--seed", "+7"}, "--seed"},
      {{"--headless", "--frames", "9223372036854775808"}, "--frames"},
      {{"--headless", "--frames", "0"}, "--frames"},
      {{"--headless", "--frames", "2.5"}, "--frames"},
      {{"--headless", "--dump", "out.json", "--dump-frame", "99999999999999999999"},
       "--dump-frame"},
      {{"--screenshot-at", "nan"}, "--screenshot-at"},
      {{"--scene", ""}, "--scene"},
      {{"--dump", ""}, "--dump"},
      {{"--data-dir", ""}, "--data-dir"},
  };
  for (const RefusedCase& c : cases) {
    std::string line;
    // The quotes keep an empty argument visible in the trace.
    for (const std::string& argument : c.arguments) line += "'" + argument + "' ";
    SCOPED_TRACE(line);
    const ParsedCommandLine parsed = ParseCommandLine(c.arguments);
    EXPECT_FALSE(parsed.options);
    EXPECT_EQ(parsed.exitCode, 2);
    EXPECT_NE(parsed.message.find(c.named), std::string::npos) << parsed.message;
  }
}

TEST(CommandLine, ValuesAtTheEdgesOfTheirRangesAreReadExactly) {
  // This is 2^64 - 1. Reading it through a double would round it up to 2^64, so the test also
  // holds the parser to whole-number reading.
  const ParsedCommandLine seeded = ParseCommandLine({"--seed", "18446744073709551615"});
  ASSERT_TRUE(seeded.options) << seeded.message;
  EXPECT_EQ(seeded.options->seed, std::numeric_limits<std::uint64_t>::max());

  const ParsedCommandLine framed =
      ParseCommandLine({"--headless", "--frames", "9223372036854775807"});
  ASSERT_TRUE(framed.options) << framed.message;
  EXPECT_EQ(*framed.options->frames, std::numeric_limits<std::int64_t>::max());

  // A long run of tiny frames: 1e9 s at 0.0001 s each is 1e13 frames, which still fits the frame
  // count.
  const ParsedCommandLine timed =
      ParseCommandLine({"--headless", "--seconds", "1e9", "--frame-time", "0.0001"});
  ASSERT_TRUE(timed.options) << timed.message;
  EXPECT_EQ(*timed.options->seconds, 1e9);
  EXPECT_EQ(timed.options->frameTime, 0.0001);

  const ParsedCommandLine oneFrame = ParseCommandLine({"--headless", "--seconds", "0.01"});
  ASSERT_TRUE(oneFrame.options) << "rounds to one frame of 1/60 s: " << oneFrame.message;
  // A frame time of 0.1 is accepted while 0.5 is refused, so the upper limit lies somewhere from
  // 0.1 up to 0.5.
  EXPECT_EQ(ParseCommandLine({"--headless", "--frame-time", "0.1"}).options->frameTime, 0.1);
  EXPECT_EQ(ParseCommandLine({"--seed", "0"}).options->seed, 0u);
}

}  // namespace
}  // namespace rw
