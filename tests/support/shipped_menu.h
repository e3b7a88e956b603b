#pragma once

// The shipped menu scene as the game loads it: the calendar screen in front, the menu it
// created behind, played through scripted taps on the real controls.

#include <filesystem>
#include <string_view>

#include "daily_rewards/daily_rewards_screen.h"
#include "platform/daily_calendar.h"
#include "platform/input.h"
#include "platform/scene.h"
#include "support/game_stage.h"
#include "support/world.h"

namespace rw::testing {

class ShippedMenu {
 public:
  /// Nothing is loaded yet, so the store and the clock can be set up first.
  explicit ShippedMenu(Vector2 screenSize = Input::kDefaultScreenSize,
                       const std::filesystem::path& content = DefaultContentDirectory());

  /// Loads "MenuScene" and runs its first frame.
  void Open();
  /// Taps the centre of the object at `path` and runs the frames the tap takes.
  void Press(std::string_view path);
  /// Leaves the calendar for the menu, as a player with nothing to claim would.
  void LeaveCalendar() { Press("DailyRewards/MainPanel/LaterButton"); }

  SceneObject& Object(std::string_view path);
  bool Shown(std::string_view path);
  DailyCalendar& calendar();
  DailyRewardsScreen& screen();
  PreferenceStore& store() { return stage.preferences; }

  World world;
  GameStage stage;
};

}  // namespace rw::testing
