#pragma once

#include "platform/scene.h"

namespace rw {

/// What the menu offers the screens that serve it: the settings screen applies the quality
/// level and returns to the main menu through it, the calendar screen pays rewards into it.
class MenuOperations : public Component {
 public:
  /// The main menu screen, shown when a screen in front of it closes; null when absent.
  virtual SceneObject* MainMenuScreen() const = 0;
  /// Applies a graphics quality level (0 to 3) to the menu; stores nothing.
  virtual void SetGraphicsQuality(int graphicsQuality) = 0;
  /// Adds a signed amount of money and refreshes what shows it.
  virtual void UpdateMoney(int amount) = 0;
  /// Adds a signed number of unopened crates and refreshes what shows them.
  virtual void UpdateCrates(int amount) = 0;
};

}  // namespace rw
