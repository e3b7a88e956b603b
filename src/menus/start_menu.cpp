#include "menus/start_menu.h"

#include "menus/game_manager.h"

namespace rw {

void StartMenu::PlayGame(std::string sceneName) {
  if (LoadThroughLoader(scene(), sceneName)) object().SetActive(false);
}

}  // namespace rw
