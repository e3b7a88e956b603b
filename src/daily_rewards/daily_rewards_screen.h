#pragma once

// The menu scene's front page: the daily-reward calendar with what the game adds to it. It
// creates the menu, keeps the main menu hidden while the calendar is up, pays each claimed
// reward into money or crates and schedules the next day's reminder.

#include <string_view>

#include "platform/scene.h"
#include "platform/schema/template_ref.h"

namespace rw {

class DailyCalendar;
class Image;
class MenuOperations;
class Text;
struct Notification;
template <class T>
class Schema;

class DailyRewardsScreen : public Component {
 public:
  static constexpr std::string_view kGemsUnit = "Gems";
  static constexpr std::string_view kLootCrateUnit = "Loot Crate";

  /// The menu, created at the world origin when this screen is.
  TemplateRef menuPrefab;
  /// The menu created from it.
  Ref<SceneObject> menuManager;
  /// That menu's main menu screen.
  Ref<SceneObject> mainMenu;
  Ref<DailyCalendar> calendar;
  /// The claimed reward: its picture and its text.
  Ref<SceneObject> panelReward;
  Ref<Image> imageReward;
  Ref<Text> textReward;

  static void Describe(Schema<DailyRewardsScreen>& s);
  /// The reminder each claim schedules: a day later, with the game's title and call.
  static Notification DailyReminder();

  void OnCreate() override;
  void OnFirstFrame() override;
  void OnEnable() override;
  void OnDisable() override;

  /// The way out of the calendar: shows the main menu and puts the claimed reward away.
  void EnableMenu();
  /// Shows day `day`'s reward and pays it.
  void ClaimReward(int day);

 private:
  MenuOperations* Menu() const;
  void ScheduleReminder();

  int claimSubscription_ = 0;
};

}  // namespace rw
