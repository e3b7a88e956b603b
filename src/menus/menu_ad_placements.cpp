/*
 * Tries each component of the top-level objects as the advertising interface and returns the first
 * match; child objects are not searched.
 */
#include "menus/menu_ad_placements.h"

#include "platform/scene.h"

namespace rw {

MenuAdPlacements* FindMenuAdPlacements(const Scene& scene) {
  for (SceneObject* root : scene.RootObjects()) {
    for (Component* component : root->GetComponents<Component>()) {
      if (auto* placements = dynamic_cast<MenuAdPlacements*>(component)) return placements;
    }
  }
  return nullptr;
}

}  // namespace rw
