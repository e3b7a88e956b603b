/*
 * Places the menu at the world origin and keeps no reference to it.
 */
#include "menus/menu_host.h"

namespace rw {

void MenuHost::OnCreate() {
  Instantiate(scene(), menuPrefab, {0, 0, 0}, Quaternion(1, 0, 0, 0));
}

}  // namespace rw
