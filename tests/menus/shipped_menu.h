#pragma once

// The shipped menu scene on the real scene runtime and an in-memory store, played through
// taps on its controls.

#include <string>
#include <string_view>

#include "menus/menu_manager.h"
#include "support/game_stage.h"
#include "support/world.h"

namespace rw::testing {

class ShippedMenu {
 public:
  /// `freshStore`: the store as on a first launch, before any set-up ran.
  explicit ShippedMenu(bool freshStore = true,
                       const std::filesystem::path& content = DefaultContentDirectory());

  /// Loads the menu scene and runs its first frame.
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
  int Stored(std::string_view key) { return stage.preferences.GetInt(key, 0); }

  World world;
  GameStage stage;
};

/// Under the menu's canvas.
std::string CanvasPath(std::string_view path);

}  // namespace rw::testing
