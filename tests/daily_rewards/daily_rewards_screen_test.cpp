/*
 * Drives the shipped menu's daily reward calendar through its buttons and checks what reaches the
 * store, the screen and the scheduled notifications. A ShippedMenu is built afresh for each
 * scenario, so no claim carries over into the next one. Stored values that decide whether the
 * calendar appears, such as the last reward and its time, are written before the menu is opened,
 * while reward entries are edited afterwards, once the calendar exists. A claim then runs from the
 * claim button to the reward panel, and the continue button leads on to the main menu.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/log.h"
#include "platform/ui.h"
#include "state/developer_tools.h"
#include "state/preference_keys.h"
#include "support/shipped_menu.h"

namespace rw {
namespace {

using testing::ShippedMenu;

constexpr std::string_view kClaim = "DailyRewards/MainPanel/ClaimButton";
constexpr std::string_view kCalendar = "DailyRewards/MainPanel";
constexpr std::string_view kRewardPanel = "DailyRewards/PanelReward";
constexpr std::string_view kMainMenu = "Menu/Canvas/MainMenu";

std::string RewardText(ShippedMenu& menu) {
  return menu.Object("DailyRewards/PanelReward/RewardText").GetComponent<Text>()->text;
}

TEST(DailyRewards, AFreshStoreClaimsDayOnePaysItAndSchedulesTomorrowsReminder) {
  ShippedMenu menu;
  menu.Open();
  EXPECT_TRUE(menu.Shown(kCalendar));
  EXPECT_FALSE(menu.Shown(kMainMenu)) << "the main menu waits behind the calendar";

  menu.Press(kClaim);
  EXPECT_TRUE(menu.Shown(kRewardPanel));
  EXPECT_FALSE(menu.Shown(kCalendar));
  EXPECT_EQ(RewardText(menu), "50 Gems!");
  // A fresh store starts with 75 and the first day adds 50, so 125 is expected; the sum is written
  // out to keep the two parts apart.
  EXPECT_EQ(menu.store().GetInt(keys::kMoney), 75 + 50);
  const Image& picture = *menu.Object("DailyRewards/PanelReward/RewardImage").GetComponent<Image>();
  // Without this check the comparison below would also pass if both sprites were null.
  ASSERT_NE(menu.calendar().rewards[0].sprite, nullptr);
  EXPECT_EQ(picture.sprite, menu.calendar().rewards[0].sprite);
  EXPECT_EQ(picture.color, menu.calendar().rewards[0].color);
  EXPECT_EQ(menu.store().GetInt(keys::kLastReward), 1);
  // The claim stores local time with its offset. Tests below write 08:00 of this same date in the
  // same format to stand for a reward already taken earlier in the day.
  EXPECT_EQ(menu.store().GetString(keys::kLastRewardTime), "2026-12-25T10:00:00.0000000+01:00");

  // Stops the test here if nothing was scheduled, because the next line reads entry 0.
  ASSERT_EQ(menu.stage.notifications.scheduled().size(), 1u);
  const Notification& reminder = menu.stage.notifications.scheduled()[0];
  EXPECT_EQ(reminder.title, "ROTWALKER");
  EXPECT_EQ(reminder.text, "THE HORDE HAS ARRIVED! COLLECT YOUR DAILY REWARD!");
  EXPECT_EQ(reminder.delaySeconds, 86400);
  EXPECT_EQ(reminder.smallIconColor, Vector4(0, 0.6f, 1, 1));
  EXPECT_EQ(reminder.smallIconKind, "Event");
  EXPECT_TRUE(reminder.largeIconIsApplicationIcon);

  menu.Press("DailyRewards/PanelReward/ContinueButton");
  EXPECT_FALSE(menu.Shown("DailyRewards"));
  EXPECT_TRUE(menu.Shown(kMainMenu));
}

// One reward entry and what claiming it must do. The two adds fields are differences from what the
// store held before the claim, not totals.
struct Payout {
  const char* unit;
  int reward;
  int addsMoney;
  int addsCrates;
  const char* text;
};

class DailyRewardPayouts : public ::testing::TestWithParam<Payout> {};

TEST_P(DailyRewardPayouts, PayGemsAndCratesAndShowEveryUnit) {
  const Payout& payout = GetParam();
  ShippedMenu menu;
  menu.Open();
  // Entry 0 is the one a fresh store claims. It is changed after opening and before the press, so
  // the claim has to read the entry as it stands at the press.
  menu.calendar().rewards[0].unit = payout.unit;
  menu.calendar().rewards[0].reward = payout.reward;
  const int money = menu.store().GetInt(keys::kMoney);
  const int crates = menu.store().GetInt(keys::kCrates);

  menu.Press(kClaim);
  EXPECT_EQ(RewardText(menu), payout.text);
  EXPECT_EQ(menu.store().GetInt(keys::kMoney), money + payout.addsMoney);
  EXPECT_EQ(menu.store().GetInt(keys::kCrates), crates + payout.addsCrates);
  // A crate won here is only added to the crates owned; it must not count as opened.
  EXPECT_EQ(menu.store().GetInt(keys::kCratesOpened), 0);
}

// Gems go to money and loot crates to crates, while a unit that is neither, such as Stars, is
// shown but adds to neither count. A reward of 0 drops the number from the text, giving "Gems!"
// rather than "0 Gems!".
INSTANTIATE_TEST_SUITE_P(Units, DailyRewardPayouts,
                         ::testing::Values(Payout{"Gems", 200, 200, 0, "200 Gems!"},
                                           Payout{"Loot Crate", 1, 0, 1, "1 Loot Crate!"},
                                           Payout{"Gems", 0, 0, 0, "Gems!"},
                                           Payout{"Stars", 5, 0, 0, "5 Stars!"}));

TEST(DailyRewards, ASecondPressOnTheSameDayPaysNothing) {
  ShippedMenu menu;
  menu.Open();
  menu.Press(kClaim);
  menu.Press("DailyRewards/PanelReward/ContinueButton");
  // Calls the claim directly as well as through the button, so the once-a-day rule must hold in
  // Claim() itself and not just in the button's state.
  menu.calendar().Claim();
  menu.Press(kClaim);
  EXPECT_EQ(menu.store().GetInt(keys::kMoney), 75 + 50);
  EXPECT_EQ(menu.stage.notifications.scheduled().size(), 1u);
  // Day 0 means that nothing can be claimed now; claimable days count from 1.
  EXPECT_EQ(menu.calendar().ClaimableDay(), 0);
}

TEST(DailyRewards, WithNothingToClaimTheCalendarStaysHiddenAndTheMenuIsShownAtOnce) {
  ShippedMenu menu;
  menu.store().SetInt(keys::kLastReward, 1);
  menu.store().SetString(keys::kLastRewardTime, "2026-12-25T08:00:00.0000000+01:00");
  menu.Open();
  EXPECT_FALSE(menu.Shown("DailyRewards"));
  EXPECT_TRUE(menu.Shown(kMainMenu));
}

TEST(DailyRewards, KeepOpenShowsTheCalendarWithNothingToClaimUntilThePlayerLeavesIt) {
  ShippedMenu menu;
  menu.store().SetInt(keys::kLastReward, 1);
  menu.store().SetString(keys::kLastRewardTime, "2026-12-25T08:00:00.0000000+01:00");
  // The scene is loaded without Open() so that keepOpen can be set before the step that follows,
  // after which the calendar is expected to be showing.
  if (auto error = menu.stage.loader->LoadNow("MenuScene")) FAIL() << error->message;
  menu.calendar().keepOpen = true;
  menu.world.Step();
  EXPECT_TRUE(menu.Shown(kCalendar));
  EXPECT_FALSE(menu.Shown(kMainMenu));
  EXPECT_FALSE(menu.calendar().claimButton->interactable);
  EXPECT_EQ(menu.calendar().statusText->text, "COME BACK TOMORROW FOR THE NEXT REWARD");

  menu.LeaveCalendar();
  EXPECT_FALSE(menu.Shown("DailyRewards"));
  EXPECT_TRUE(menu.Shown(kMainMenu));
}

TEST(DailyRewards, RemindersTurnedOffScheduleNothingAndAFailedReminderLeavesTheClaim) {
  {
    ShippedMenu menu;
    menu.store().SetInt(keys::kDailyRemindersOff, 1);
    menu.Open();
    menu.Press(kClaim);
    EXPECT_TRUE(menu.stage.notifications.scheduled().empty());
    EXPECT_EQ(menu.store().GetInt(keys::kLastReward), 1);
  }
  ShippedMenu menu;
  menu.stage.notifications.SetFailing(true);
  menu.Open();
  // Capture starts after the menu has opened, so the single expected line comes from the press and
  // its failed reminder, not from loading.
  log::LogCapture log;
  menu.Press(kClaim);
  EXPECT_EQ(log.lines().size(), 1u);
  EXPECT_EQ(menu.store().GetInt(keys::kMoney), 75 + 50);
  EXPECT_EQ(menu.store().GetInt(keys::kLastReward), 1);
}

TEST(DailyRewards, DeveloperControlsMoveTheCalendarsClockOnlyInDeveloperRuns) {
  {
    ShippedMenu menu;
    menu.Open();
    menu.Press(kClaim);
    EXPECT_FALSE(menu.Object("DailyRewards/DeveloperControls").activeSelf());
    // Without DeveloperTools in the scene a full day's advance is ignored: day 2 does not become
    // claimable and no debug time is stored.
    menu.calendar().AdvanceDebugTime(86400);
    EXPECT_EQ(menu.calendar().ClaimableDay(), 0);
    EXPECT_FALSE(menu.store().HasKey(keys::kDebugTime));
  }
  ShippedMenu menu;
  // The system is added before the menu opens, and it alone makes the developer controls active in
  // this second half.
  menu.world.scene().AddSystem<DeveloperTools>();
  menu.Open();
  menu.Press(kClaim);
  menu.Press("DailyRewards/PanelReward/ContinueButton");
  ASSERT_TRUE(menu.Object("DailyRewards/DeveloperControls").activeSelf());
  // The continue button has closed the calendar and today's reward is taken, so keepOpen and a
  // second SetUp() bring it back before its developer buttons are pressed.
  menu.calendar().keepOpen = true;
  menu.calendar().SetUp();
  menu.Press("DailyRewards/DeveloperControls/PlusDay");
  // One day is 86400 seconds. With day 1 claimed today, moving the clock that far makes day 2
  // claimable, and resetting it returns to the same day with nothing to claim.
  EXPECT_EQ(menu.store().GetInt(keys::kDebugTime), 86400);
  EXPECT_EQ(menu.calendar().ClaimableDay(), 2);
  menu.Press("DailyRewards/DeveloperControls/ResetClock");
  EXPECT_EQ(menu.calendar().ClaimableDay(), 0);
}

}  // namespace
}  // namespace rw
