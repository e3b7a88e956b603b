#pragma once

// The menu scene's stand-in front page until the full menu exists: its buttons start play
// scenes through the loader and open the settings screen, and the calendar screen pays
// daily rewards into the store through it.

#include <memory>
#include <string>

#include "menus/menu_operations.h"
#include "platform/scene.h"

namespace rw {

template <class T>
class Schema;
struct PostProcessProfile;

class StartMenu : public MenuOperations {
 public:
  /// The front page's buttons and texts, hidden while another screen is up.
  Ref<SceneObject> mainMenu;
  /// The settings screen.
  Ref<SceneObject> graphicsMenu;
  /// Switched by the graphics quality; shared with the levels' cameras.
  std::shared_ptr<PostProcessProfile> postProccessing;

  static void Describe(Schema<StartMenu>& s);

  /// Runs the store's first-run set-up, as every menu build does.
  void OnFirstFrame() override;

  /// Loads `scene` through the loader and hides this menu.
  void PlayGame(std::string scene);
  /// Shows the settings screen in place of the front page.
  void EnableGraphics();

  SceneObject* MainMenuScreen() const override { return mainMenu.get(); }
  void SetGraphicsQuality(int graphicsQuality) override;
  void UpdateMoney(int amount) override;
  void UpdateCrates(int amount) override;
};

}  // namespace rw
