#pragma once

// The content checker's rule that needs the level's physics: every pickup must be within
// the player's pickup probe from somewhere a player can stand.

#include <string>
#include <vector>

namespace rw {

class Scene;

/// The pickups of `scene` (built, not awake) that no player can take, one line each as
/// "`file`: object path: Transform.position: what is wrong". Nothing for a scene without a
/// player rig. Puts the scene's colliders into its physics world.
std::vector<std::string> FindUnreachablePickups(Scene& scene, const std::string& file);

}  // namespace rw
