/*
 * Runs the daily-reward calendar in front of the main menu. OnCreate closes the calendar and
 * creates the menu, then OnFirstFrame hides the main menu and sets the calendar up. While the
 * screen is enabled, a subscription carries each claimed day into ClaimReward, which shows the
 * reward, pays it through the menu's MenuOperations and schedules a reminder. EnableMenu brings
 * the main menu back.
 */
#include "daily_rewards/daily_rewards_screen.h"

#include <string>

#include "menus/menu_operations.h"
#include "platform/daily_calendar.h"
#include "platform/notifications.h"
#include "platform/preferences.h"
#include "platform/ui.h"
#include "state/developer_tools.h"
#include "state/preference_keys.h"

namespace rw {

Notification DailyRewardsScreen::DailyReminder() {
  Notification reminder;
  reminder.title = "ROTWALKER";
  reminder.text = "THE HORDE HAS ARRIVED! COLLECT YOUR DAILY REWARD!";
  // 24 * 60 * 60 seconds, one full day.
  reminder.delaySeconds = 86400;
  reminder.smallIconColor = {0, 0.6f, 1, 1};
  reminder.smallIconKind = "Event";
  reminder.largeIconIsApplicationIcon = true;
  return reminder;
}

void DailyRewardsScreen::OnCreate() {
  DailyCalendar* days = calendar.get();
  if (days) {
    days->developerMode = DeveloperTools::Of(scene()) != nullptr;
    days->Close();
  }
  SceneObject* menu = Instantiate(scene(), menuPrefab, {0, 0, 0}, Quaternion(1, 0, 0, 0));
  menuManager = Ref<SceneObject>(menu);
  // Menu() reads menuManager, so that reference has to be set before this call.
  if (const MenuOperations* operations = Menu()) {
    mainMenu = Ref<SceneObject>(operations->MainMenuScreen());
  }
}

void DailyRewardsScreen::OnFirstFrame() {
  // Hidden before the calendar is set up: EnableMenu below may show it again, and the other order
  // would undo that.
  if (SceneObject* screen = mainMenu.get()) screen->SetActive(false);
  DailyCalendar* days = calendar.get();
  // With nothing to claim the calendar stays hidden, and its way out is taken at once: a
  // player never faces an empty screen.
  if (!days || !days->SetUp()) EnableMenu();
}

void DailyRewardsScreen::OnEnable() {
  if (DailyCalendar* days = calendar.get()) {
    // The callback captures this component, so the id is kept for OnDisable to end the
    // subscription.
    claimSubscription_ = days->SubscribeToClaims([this](int day) { ClaimReward(day); });
  }
}

void DailyRewardsScreen::OnDisable() {
  if (DailyCalendar* days = calendar.get()) days->UnsubscribeFromClaims(claimSubscription_);
  claimSubscription_ = 0;
}

void DailyRewardsScreen::EnableMenu() {
  // Put away with the calendar, so a calendar shown again opens on its days.
  if (SceneObject* panel = panelReward.get()) panel->SetActive(false);
  if (SceneObject* screen = mainMenu.get()) screen->SetActive(true);
}

void DailyRewardsScreen::ClaimReward(int day) {
  const DailyCalendar* days = calendar.get();
  const DailyReward* reward = days ? days->RewardOf(day) : nullptr;
  // A day without a reward stops here, before anything is shown, paid or scheduled.
  if (!reward) return;
  if (SceneObject* panel = panelReward.get()) panel->SetActive(true);
  if (SceneObject* panel = days->mainPanel.get()) panel->SetActive(false);
  if (Image* image = imageReward.get()) {
    image->sprite = reward->sprite;
    image->color = reward->color;
  }
  if (MenuOperations* menu = Menu()) {
    // Units are matched by their exact text; a reward in another unit is shown but changes neither
    // money nor crates.
    if (reward->unit == kGemsUnit) menu->UpdateMoney(reward->reward);
    if (reward->unit == kLootCrateUnit) menu->UpdateCrates(reward->reward);
  }
  if (Text* text = textReward.get()) {
    // An amount of 50 in "Gems" reads "50 Gems!"; an amount of 0 reads "Gems!".
    text->text = reward->reward > 0 ? std::to_string(reward->reward) + " " + reward->unit + "!"
                                    : reward->unit + "!";
  }
  ScheduleReminder();
}

void DailyRewardsScreen::ScheduleReminder() {
  const PreferenceStore* store = PreferenceStore::Of(scene());
  // Only a stored 1 turns reminders off; with no preference store the reminder is still scheduled.
  if (store && store->GetInt(keys::kDailyRemindersOff) == 1) return;
  // A failure is the service's one log line; the claim stands either way.
  if (NotificationService* notifications = NotificationService::Of(scene())) {
    notifications->Schedule(DailyReminder());
  }
}

MenuOperations* DailyRewardsScreen::Menu() const {
  SceneObject* menu = menuManager.get();
  return menu ? menu->GetComponent<MenuOperations>() : nullptr;
}

}  // namespace rw
