#include "app/content_check_pickups.h"

#include <cmath>
#include <numbers>

#include "common/object_path.h"
#include "platform/physics.h"
#include "platform/scene.h"
#include "weapons/player_shoot.h"

namespace rw {
namespace {

constexpr float kProbeReach = 1.0f;     // metres, as far as the player's pickup probe reaches
constexpr float kCapsuleRadius = 0.4f;  // metres, of the player's capsule
constexpr float kLowestPickup = 3.0f;   // metres: the floor searched for below a pickup
constexpr float kFlatEnough = 0.7f;     // the floor's normal, upward, at least
constexpr int kRings = 3;               // around a pickup, 0.8, 0.9 and 1.0 m out
constexpr int kSpotsPerRing = 16;

const PlayerShoot* FindPlayerRig(const Scene& scene) {
  for (const SceneObject* root : scene.RootObjects()) {
    if (const auto* shoot = root->GetComponentInChildren<PlayerShoot>(true)) return shoot;
  }
  return nullptr;
}

/// Objects on the pickup layer with a collider of their own, as authored active.
void CollectPickups(SceneObject& object, std::vector<SceneObject*>& pickups) {
  if (object.layer() == layers::kPickup && object.GetComponent<Collider>()) {
    pickups.push_back(&object);
    return;
  }
  for (SceneObject* child : object.transform.children()) {
    if (child->activeSelf()) CollectPickups(*child, pickups);
  }
}

const Transform& Root(const Component& component) {
  const Transform* top = &component.transform();
  while (top->parent()) top = top->parent();
  return *top;
}

class Reach {
 public:
  Reach(PhysicsWorld& physics, const PlayerShoot& rig)
      : physics_(physics),
        eye_(rig.shootStart->position() - Root(rig).position()),
        mask_(rig.weaponPickupMask) {}

  bool CanTake(const SceneObject& pickup) const {
    const Vector3 target = pickup.transform.position();
    for (int spot = 0; spot < kRings * kSpotsPerRing; ++spot) {
      const float angle =
          float(spot % kSpotsPerRing) * (2 * std::numbers::pi_v<float> / kSpotsPerRing);
      const float radius = 0.8f + 0.1f * float(spot / kSpotsPerRing);
      const Vector3 above = target + radius * Vector3{std::cos(angle), 0, std::sin(angle)};
      Vector3 feet;
      if (!StandsBelow(above, feet)) continue;
      const Vector3 from = feet + eye_;
      const auto hit = physics_.Raycast(from, target - from, kProbeReach, mask_);
      if (hit && &hit->collider->object() == &pickup) return true;
    }
    return false;
  }

 private:
  // Where the floor under `above` holds a player's capsule clear of the level.
  bool StandsBelow(Vector3 above, Vector3& feet) const {
    const auto floor = physics_.Raycast(above, {0, -1, 0}, kLowestPickup, kSolids);
    if (!floor || floor->normal.y < kFlatEnough) return false;
    feet = floor->point;
    return physics_.OverlapSphere(feet + Vector3{0, 0.5f, 0}, kCapsuleRadius, kSolids).empty() &&
           physics_.OverlapSphere(feet + Vector3{0, 1.3f, 0}, kCapsuleRadius, kSolids).empty();
  }

  static inline const LayerMask kSolids = LayerMask::Of({layers::kDefault});
  PhysicsWorld& physics_;
  Vector3 eye_;
  LayerMask mask_;
};

}  // namespace

std::vector<std::string> FindUnreachablePickups(Scene& scene, const std::string& file) {
  std::vector<std::string> lines;
  const PlayerShoot* rig = FindPlayerRig(scene);
  if (!rig || !rig->shootStart) return lines;
  std::vector<SceneObject*> pickups;
  for (SceneObject* root : scene.RootObjects()) CollectPickups(*root, pickups);
  if (pickups.empty()) return lines;
  PhysicsWorld& physics = PhysicsWorld::Of(scene);
  physics.AttachAuthored(scene);
  const Reach reach(physics, *rig);
  for (const SceneObject* pickup : pickups) {
    if (reach.CanTake(*pickup)) continue;
    lines.push_back(file + ": " + ObjectPath(*pickup) +
                    ": Transform.position: no player can take this pickup: the 1 m pickup probe "
                    "reaches it from nowhere a player can stand around it");
  }
  return lines;
}

}  // namespace rw
