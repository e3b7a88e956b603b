#include "level_events/end_game.h"

#include <string>

#include "menus/game_manager.h"
#include "platform/physics.h"

namespace rw {

void EndGame::OnTriggerEnter(Collider& other) {
  // Once: walking out and in again while the menu loads must not start a second load.
  if (finished_ || !other.CompareTag("Player")) return;
  finished_ = true;
  LoadThroughLoader(scene(), std::string(GameManager::kMenuScene));
  if (GameManager* loader = GameManager::Instance; loader && &loader->scene() == &scene()) {
    loader->loadLevelWinScreen = true;
  }
}

}  // namespace rw
