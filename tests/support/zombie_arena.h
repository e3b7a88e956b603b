#pragma once

// A walled yard for zombie and wave tests: a real floor with its navigation mesh, the
// player (tagged "Player", with its vitals) on a kinematic capsule, and zombie templates
// built in code the way the content templates are: hit-box limbs on kinematic bodies with
// disabled ragdoll colliders, a model with an eye slot, a voice and an animator.

#include <functional>
#include <memory>
#include <vector>

#include "platform/animation.h"
#include "platform/audio.h"
#include "platform/navigation.h"
#include "platform/physics.h"
#include "platform/rendering.h"
#include "player/player.h"
#include "support/world.h"
#include "zombies/zombie.h"

namespace rw::testing {

/// The solid, static box colliders of the scene as navigation geometry: a loaded level's
/// walls and floors.
NavGeometry StaticBoxGeometry(const Scene& scene);

/// The animator parameters a zombie drives.
std::shared_ptr<const AnimatorController> ZombieController();

/// Every template copy is a zombie with these parts.
struct ZombieParts {
  Zombie* zombie = nullptr;
  Animator* animator = nullptr;
  NavMeshAgent* agent = nullptr;
  AudioSource* voice = nullptr;
  SkinnedMeshRenderer* modelMesh = nullptr;
  Rigidbody* limb(std::size_t i) const { return zombie->ragdollRbs[i].get(); }
  Collider* limbCollider(std::size_t i) const { return zombie->ragdollColliders[i].get(); }
};
ZombieParts PartsOf(SceneObject& zombieRoot);

struct ZombieOptions {
  bool withAgent = true;
  /// Runs on the dormant copy before set-up: author fields here.
  std::function<void(Zombie&)> author;
};

class ZombieArena {
 public:
  /// `halfSize`: the floor spans x and z in [-halfSize, halfSize], top at y = 0.
  explicit ZombieArena(World& world, float halfSize = 20);

  /// A solid wall standing on the floor; the navigation mesh is rebuilt around it.
  SceneObject& AddWall(Vector3 center, Vector3 size);
  void RebuildNavMesh();

  /// Puts the player's capsule centre (its root) at `position`.
  void PlacePlayer(Vector3 position);

  TemplateRef ZombieTemplate(ZombieOptions options = {}) const;
  /// A copy of the template at `position`, facing `yaw` degrees.
  ZombieParts Spawn(Vector3 position, float yaw = 0, ZombieOptions options = {});

  World& world;
  Navigation& navigation;
  SceneObject* playerObject;
  Player* player;

 private:
  NavGeometry geometry_;
  std::vector<AudioClipPtr> painSounds_;
};

}  // namespace rw::testing
