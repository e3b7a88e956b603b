/*
 * Makes one authoring slip at a time in a temporary copy of the shipped content and checks that
 * FindContentProblems reports it with the exact message. The shipped files stay untouched.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "app/content_check.h"
#include "app/game_components.h"
#include "support/content_copy.h"
#include "support/temp_directory.h"

namespace rw {
namespace {

using ::testing::Contains;

// The text to find, the text to put in its place, and the full problem line expected from the
// checker.
struct CalendarSlip {
  const char* authored;
  const char* typed;
  const char* problem;
};

class CalendarContent : public ::testing::TestWithParam<CalendarSlip> {};

TEST_P(CalendarContent, TheCheckerNamesTheSlip) {
  testing::TempDirectory directory;
  const std::filesystem::path content = testing::CopyOfShippedContent(directory);
  // Stops if the replacement fails, since the check would otherwise run on unchanged content.
  ASSERT_TRUE(testing::ReplaceInFile(content / "templates/menus/daily_rewards.json",
                                     GetParam().authored, GetParam().typed));
  ComponentRegistry registry;
  RegisterGameComponents(registry);
  EXPECT_THAT(FindContentProblems(registry, content), Contains(std::string(GetParam().problem)));
}

// The second slip lists Day6 twice, giving 8 tiles for 7 days.
INSTANTIATE_TEST_SUITE_P(
    Slips, CalendarContent,
    ::testing::Values(
        CalendarSlip{"\"reward\": 50,", "\"reward\": -50,",
                     "templates/menus/daily_rewards.json: DailyRewards: DailyCalendar.rewards: "
                     "day 1 gives a negative amount, -50"},
        CalendarSlip{"\"@MainPanel/Day7\"", "\"@MainPanel/Day6\",\n     \"@MainPanel/Day7\"",
                     "templates/menus/daily_rewards.json: DailyRewards: DailyCalendar.dayTiles: "
                     "holds 8 entries for 7 days"}));

}  // namespace
}  // namespace rw
