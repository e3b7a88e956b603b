/*
 * Searches the top-level objects alone, not their children, and returns the first match.
 */
#include "player/player_ad_placements.h"

namespace rw {

PlayerAdPlacements* FindAdPlacements(Scene& scene) {
  for (SceneObject* root : scene.RootObjects()) {
    if (auto* placements = root->GetComponent<PlayerAdPlacements>()) return placements;
  }
  return nullptr;
}

}  // namespace rw
