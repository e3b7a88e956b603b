#include "menus/game_manager.h"
#include "menus/loading_screen.h"
#include "menus/menus_components.h"
#include "menus/settings_menu.h"
#include "menus/start_menu.h"
#include "platform/rendering/render_assets.h"
#include "platform/schema.h"
#include "platform/ui.h"

namespace rw {

void GameManager::Describe(Schema<GameManager>& s) {
  s.Field("canvas", &GameManager::canvas);
  s.Field("fillImage", &GameManager::fillImage);
  s.Field("percentLoadedText", &GameManager::percentLoadedText);
  s.Field("tipText", &GameManager::tipText);
  s.Field("errorText", &GameManager::errorText);
  s.Field("tips", &GameManager::tips);
  s.Field("loadLevelWinScreen", &GameManager::loadLevelWinScreen);
}

void LoadingScreen::Describe(Schema<LoadingScreen>& s) {
  s.Field("loadingText", &LoadingScreen::loadingText);
  s.Field("loadingProgress", &LoadingScreen::loadingProgress);
}

void StartMenu::Describe(Schema<StartMenu>& s) {
  s.Field("mainMenu", &StartMenu::mainMenu);
  s.Field("graphicsMenu", &StartMenu::graphicsMenu);
  s.Field("postProccessing", &StartMenu::postProccessing);
  s.Method("PlayGame", &StartMenu::PlayGame);
  s.Method("EnableGraphics", &StartMenu::EnableGraphics);
}

void RegisterMenusComponents(ComponentRegistry& registry) {
  registry.Add<GameManager>("GameManager");
  registry.Add<LoadingScreen>("LoadingScreen");
  registry.Add<StartMenu>("StartMenu");
  registry.Add<SettingsMenu>("SettingsMenu");
}

}  // namespace rw
