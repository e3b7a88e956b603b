#include "menus/game_manager.h"
#include "menus/loading_screen.h"
#include "menus/menus_components.h"
#include "menus/start_menu.h"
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
  s.Method("PlayGame", &StartMenu::PlayGame);
}

void RegisterMenusComponents(ComponentRegistry& registry) {
  registry.Add<GameManager>("GameManager");
  registry.Add<LoadingScreen>("LoadingScreen");
  registry.Add<StartMenu>("StartMenu");
}

}  // namespace rw
