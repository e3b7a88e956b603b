/*
 * Ties the daily-reward screen's members to their field names and registers the screen along with
 * the calendar components it works with.
 */
#include "daily_rewards/daily_rewards_components.h"
#include "daily_rewards/daily_rewards_screen.h"
#include "platform/daily_calendar.h"
#include "platform/schema.h"
#include "platform/ui.h"

namespace rw {

void DailyRewardsScreen::Describe(Schema<DailyRewardsScreen>& s) {
  // menuManager and mainMenu have no entry here because OnCreate fills them when the screen is
  // created.
  s.Field("menuPrefab", &DailyRewardsScreen::menuPrefab);
  s.Field("calendar", &DailyRewardsScreen::calendar);
  s.Field("panelReward", &DailyRewardsScreen::panelReward);
  s.Field("imageReward", &DailyRewardsScreen::imageReward);
  s.Field("textReward", &DailyRewardsScreen::textReward);
  s.Method("EnableMenu", &DailyRewardsScreen::EnableMenu);
}

void RegisterDailyRewardsComponents(ComponentRegistry& registry) {
  RegisterDailyCalendarComponents(registry);
  registry.Add<DailyRewardsScreen>("DailyRewardsScreen");
}

}  // namespace rw
