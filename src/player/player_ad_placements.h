#pragma once

#include "platform/scene.h"

namespace rw {

/// The advertisement placements the game-over buttons hand over to. The advertising object,
/// kept across scenes, implements it.
class PlayerAdPlacements : public Component {
 public:
  /// Second life: the player's Respawn once the "respawnVideo" has been watched (or at
  /// once with ads switched off).
  virtual void respawnAd() = 0;
  virtual void resetLevelAd() = 0;
  virtual void returnToMenuAd() = 0;
};

/// The placements among the scene's top-level objects, or null.
PlayerAdPlacements* FindAdPlacements(Scene& scene);

}  // namespace rw
