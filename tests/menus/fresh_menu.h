#pragma once

// The shipped menu scene as a first launch meets it (or a later one), past the calendar
// screen: the menu's screens by their path under its canvas, played through taps.

#include <string>
#include <string_view>

#include "menus/menu_manager.h"
#include "support/game_stage.h"
#include "support/shipped_menu.h"
#include "support/world.h"

namespace rw::testing {

class FreshMenu {
 public:
  /// `freshStore`: the store as on a first launch, before any set-up ran.
  explicit FreshMenu(bool freshStore = true,
                     const std::filesystem::path& content = DefaultContentDirectory());

  /// Loads the menu scene, runs its first frame and leaves the calendar screen if it shows.
  void Build();
  /// Loads the menu scene again through the loader, as a return from a level does.
  void Rebuild();

  MenuManager& menu();
  /// The object at `path` under the menu's canvas ("MainMenu/PlayButton").
  SceneObject& At(std::string_view path);
  bool Shown(std::string_view path);
  std::string TextAt(std::string_view path);
  /// Taps the shown control at `path` under the canvas; false when it is missing or hidden.
  bool Tap(std::string_view path);
  void PressEscape();
  /// Taps the calendar screen's way out when it shows.
  void LeaveCalendar();
  int Stored(std::string_view key) { return stage.preferences.GetInt(key, 0); }

 private:
  ShippedMenu shipped_;

 public:
  World& world;
  GameStage& stage;
};

/// Under the menu's canvas.
std::string CanvasPath(std::string_view path);

}  // namespace rw::testing
