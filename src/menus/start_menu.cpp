#include "menus/start_menu.h"

#include <vector>

#include "menus/game_manager.h"
#include "platform/preferences.h"
#include "state/stored_progress.h"

namespace rw {

void StartMenu::OnFirstFrame() {
  std::vector<int> unlockedWeapons;
  if (PreferenceStore* store = PreferenceStore::Of(scene()))
    RunFirstTimeSetup(*store, unlockedWeapons);
}

void StartMenu::PlayGame(std::string sceneName) {
  if (LoadThroughLoader(scene(), sceneName)) object().SetActive(false);
}

}  // namespace rw
