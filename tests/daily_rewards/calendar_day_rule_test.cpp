/*
 * Checks which day of the reward week the menu offers, given the last claim in the store and the
 * desktop's clock. Stored values and clock are set before Open(), which works out the claimable
 * day and decides whether the calendar is shown. The later tests press the claim button and check
 * what is written back.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/log.h"
#include "state/preference_keys.h"
#include "support/shipped_menu.h"

namespace rw {
namespace {

using testing::ShippedMenu;

// A claimable value of 0 means that there is nothing to claim and the calendar stays hidden.
struct DayRuleCase {
  const char* name;
  int lastDay;           ///< stored "LastReward"
  const char* lastTime;  ///< stored "LastRewardTime"; null: nothing stored
  const char* now;       ///< the desktop's clock
  int claimable;
};

class CalendarDayRule : public ::testing::TestWithParam<DayRuleCase> {};

TEST_P(CalendarDayRule, FollowsLocalCalendarDays) {
  const DayRuleCase& rule = GetParam();
  ShippedMenu menu;
  // With a null time neither key is written, so the store looks like that of a new player.
  if (rule.lastTime) {
    menu.store().SetInt(keys::kLastReward, rule.lastDay);
    menu.store().SetString(keys::kLastRewardTime, rule.lastTime);
  }
  menu.stage.clock.Set(*ParseRoundTripTime(rule.now));
  log::LogCapture log;
  menu.Open();
  EXPECT_EQ(menu.calendar().ClaimableDay(), rule.claimable);
  EXPECT_EQ(menu.Shown("DailyRewards"), rule.claimable > 0);
}

// Whole local dates count, not elapsed hours: one second across midnight moves day 3 to day 4,
// while nearly 24 hours within one date give nothing. A gap of two dates starts again at day 1.
INSTANTIATE_TEST_SUITE_P(
    Cases, CalendarDayRule,
    ::testing::Values(
        DayRuleCase{"NothingClaimedYet", 0, nullptr, "2026-12-25T10:00:00+01:00", 1},
        DayRuleCase{"ClaimedEarlierToday", 2, "2026-12-25T00:00:00.0000000+01:00",
                    "2026-12-25T23:59:59+01:00", 0},
        DayRuleCase{"OneSecondPastMidnight", 3, "2026-12-24T23:59:59.0000000+01:00",
                    "2026-12-25T00:00:00+01:00", 4},
        DayRuleCase{"AfterTheLastDayTheWeekStartsOver", 7, "2026-12-24T12:00:00.0000000+01:00",
                    "2026-12-25T12:00:00+01:00", 1},
        DayRuleCase{"AMissedDayStartsOver", 3, "2026-12-23T12:00:00.0000000+01:00",
                    "2026-12-25T12:00:00+01:00", 1},
        DayRuleCase{"AClockSetBackADayGivesNothing", 3, "2026-12-26T12:00:00.0000000+01:00",
                    "2026-12-25T12:00:00+01:00", 0},
        // An hour after the claim, flown five time zones west: the local date went back.
        DayRuleCase{"ATimeZoneWestOfTheClaimGivesNothing", 2, "2026-12-25T00:30:00.0000000+01:00",
                    "2026-12-24T19:30:00-05:00", 0},
        DayRuleCase{"AStoredDayOutsideTheWeekStartsOver", 12, "2026-12-24T12:00:00.0000000+01:00",
                    "2026-12-25T12:00:00+01:00", 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CalendarDayRule, ACorruptStoredTimeCountsAsNoClaimWithOneLogLine) {
  ShippedMenu menu;
  menu.store().SetInt(keys::kLastReward, 4);
  menu.store().SetString(keys::kLastRewardTime, "yesterday at noon");
  log::LogCapture log;
  menu.Open();
  EXPECT_EQ(menu.calendar().ClaimableDay(), 1);
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_EQ(log.lines()[0].level, log::Level::kError);
  // The log line has to name both the key and the bad value, so the broken entry can be found.
  EXPECT_NE(log.lines()[0].text.find("\"LastRewardTime\" = \"yesterday at noon\""),
            std::string::npos)
      << log.lines()[0].text;

  // Claiming replaces the unreadable time with a valid one, so the store mends itself.
  menu.Press("DailyRewards/MainPanel/ClaimButton");
  EXPECT_EQ(menu.store().GetInt(keys::kLastReward), 1);
  EXPECT_EQ(menu.store().GetString(keys::kLastRewardTime), "2026-12-25T10:00:00.0000000+01:00");
}

TEST(CalendarDayRule, ClaimsOnFollowingDaysWalkTheWeek) {
  ShippedMenu menu;
  menu.Open();
  for (int day = 1; day <= 8; ++day) {
    // Claims 1 to 7 give days 1 to 7, and claim 8 gives 7 % 7 + 1 = 1.
    ASSERT_EQ(menu.calendar().ClaimableDay(), (day - 1) % 7 + 1) << "claim " << day;
    menu.Press("DailyRewards/MainPanel/ClaimButton");
    menu.Press("DailyRewards/PanelReward/ContinueButton");
    // One day in seconds; SetUp then has to work out the new day without reopening the menu.
    menu.stage.clock.Advance(86400);
    ASSERT_TRUE(menu.calendar().SetUp());
  }
  // One scheduled notification for each of the eight claims.
  EXPECT_EQ(menu.stage.notifications.scheduled().size(), 8u);
}

}  // namespace
}  // namespace rw
