/*
 * Checks that ParseRoundTripTime and FormatRoundTripTime undo each other for an instant paired
 * with a UTC offset. A parameterized suite parses known texts into exact numbers, and a plain test
 * formats values, parses them back and then feeds in malformed text.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/daily_calendar.h"

namespace rw {
namespace {

struct RoundTrip {
  const char* text;
  std::int64_t unixSeconds;
  int utcOffsetSeconds;
};

class RoundTripTime : public ::testing::TestWithParam<RoundTrip> {};

TEST_P(RoundTripTime, ReadsTheRoundTripForm) {
  const std::optional<WallTime> read = ParseRoundTripTime(GetParam().text);
  ASSERT_TRUE(read.has_value()) << GetParam().text;
  EXPECT_EQ(read->unixSeconds, GetParam().unixSeconds);
  EXPECT_EQ(read->utcOffsetSeconds, GetParam().utcOffsetSeconds);
}

// The first three texts name one instant: 10:00 at +01:00, 09:00 UTC and 04:00 at -05:00. The half
// second in the third is dropped. The last one lies a second before the epoch, hence -1.
INSTANTIATE_TEST_SUITE_P(
    Forms, RoundTripTime,
    ::testing::Values(RoundTrip{"2026-12-25T10:00:00.0000000+01:00", 1798189200, 3600},
                      RoundTrip{"2026-12-25T09:00:00Z", 1798189200, 0},
                      RoundTrip{"2026-12-25T04:00:00.5-05:00", 1798189200, -18000},
                      RoundTrip{"1969-12-31T23:59:59.0000000+00:00", -1, 0}));

TEST(RoundTripTime, WritesWhatItReadsAndRefusesAnythingElse) {
  // Covers a negative half-hour offset (-34200 is -09:30) and +14:00, which moves the local date
  // into the next year.
  for (const WallTime time : {WallTime{1798189200, 3600}, WallTime{0, -34200}, WallTime{-1, 0},
                              WallTime{4102444799, 50400}}) {
    const std::string text = FormatRoundTripTime(time);
    const std::optional<WallTime> read = ParseRoundTripTime(text);
    ASSERT_TRUE(read.has_value()) << text;
    EXPECT_EQ(read->unixSeconds, time.unixSeconds) << text;
    EXPECT_EQ(read->utcOffsetSeconds, time.utcOffsetSeconds) << text;
  }
  EXPECT_EQ(FormatRoundTripTime({1798189200, 3600}), "2026-12-25T10:00:00.0000000+01:00");
  // Apart from the first two, each text has one flaw, such as 30 February, hour 24, no offset, a
  // dot without digits or an eighth fraction digit.
  for (const char* bad :
       {"", "yesterday", "2026-02-30T10:00:00Z", "2026-12-25T24:00:00Z", "2026-12-25T10:00:00",
        "2026-12-25T10:00:00.Z", "2026-12-25T10:00:00.00000000Z", "2026-12-25T10:00:00+1:00",
        "2026-12-25T10:00:00Z trailing", "2026-12-25 10:00:00Z"}) {
    EXPECT_FALSE(ParseRoundTripTime(bad).has_value()) << bad;
  }
}

}  // namespace
}  // namespace rw
