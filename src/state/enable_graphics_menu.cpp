/*
 * Uses firstEnable to choose between creating the settings screen and reactivating the one kept in
 * graphicsMenu.
 */
#include "state/enable_graphics_menu.h"

namespace rw {

void EnableGraphicsMenu::EnableGraphics() {
  if (firstEnable) {
    graphicsMenu = Ref<SceneObject>(
        Instantiate(scene(), graphicsMenuPrefab, {0, 0, 0}, Quaternion(1, 0, 0, 0)));
    firstEnable = false;
    return;
  }
  if (SceneObject* menu = graphicsMenu.get()) menu->SetActive(true);
}

}  // namespace rw
