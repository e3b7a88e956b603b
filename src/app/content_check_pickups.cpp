#include "app/content_check_pickups.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "common/object_path.h"
#include "platform/physics.h"
#include "platform/scene.h"
#include "weapons/player_shoot.h"

namespace rw {
namespace {

constexpr float kProbeReach = 1.0f;    // metres, as far as the player's pickup probe reaches
constexpr float kLowestPickup = 3.0f;  // metres: the floors searched for below a pickup
constexpr float kFlatEnough = 0.7f;    // a floor's normal, upward, at least
constexpr int kFloorsBelow = 3;        // a counter's top, the floor beside it, ...
constexpr float kRingStep = 0.1f;      // metres between the rings of spots around a pickup
constexpr int kSpotsPerRing = 16;

/// The player's capsule, from the rig when it has one.
struct Body {
  float radius = 0.4f;  // metres
  float height = 1.8f;
};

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

Body BodyOf(const PlayerShoot& rig) {
  Body body;
  if (const auto* capsule = Root(rig).object().GetComponent<CapsuleCollider>()) {
    body.radius = capsule->radius;
    body.height = std::max(capsule->height, 2 * capsule->radius);
  }
  return body;
}

class Reach {
 public:
  Reach(PhysicsWorld& physics, const PlayerShoot& rig)
      : physics_(physics),
        eye_(rig.shootStart->position() - Root(rig).position()),
        mask_(rig.weaponPickupMask),
        body_(BodyOf(rig)) {}

  /// Whether the probe reaches the pickup from some floor around it, from as close as the
  /// capsule lets the player come out to the probe's reach, that holds the capsule clear.
  bool CanTake(const SceneObject& pickup) const {
    const Vector3 target = pickup.transform.position();
    for (float radius = body_.radius; radius <= kProbeReach + 1e-3f; radius += kRingStep) {
      for (int spot = 0; spot < kSpotsPerRing; ++spot) {
        const float angle = float(spot) * (2 * std::numbers::pi_v<float> / kSpotsPerRing);
        const Vector3 above = target + radius * Vector3{std::cos(angle), 0, std::sin(angle)};
        if (ReachesFromBelow(above, pickup)) return true;
      }
    }
    return false;
  }

 private:
  bool ReachesFromBelow(Vector3 above, const SceneObject& pickup) const {
    const Vector3 target = pickup.transform.position();
    float searched = 0;
    for (int floor = 0; floor < kFloorsBelow && searched < kLowestPickup; ++floor) {
      const auto hit = physics_.Raycast(above, {0, -1, 0}, kLowestPickup - searched, kSolids);
      if (!hit) return false;
      constexpr float kBelowTheSurface = 0.01f;  // metres, to look past the floor just found
      searched += hit->distance + kBelowTheSurface;
      above = hit->point - Vector3{0, kBelowTheSurface, 0};
      if (hit->normal.y < kFlatEnough || !Fits(hit->point)) continue;
      const Vector3 from = hit->point + eye_;
      const auto seen = physics_.Raycast(from, target - from, kProbeReach, mask_);
      if (seen && &seen->collider->object() == &pickup) return true;
    }
    return false;
  }

  // Whether the capsule standing on `feet` stays clear of the level.
  bool Fits(Vector3 feet) const {
    const float low = body_.radius + 0.05f, high = std::max(low, body_.height - body_.radius);
    return physics_.OverlapSphere(feet + Vector3{0, low, 0}, body_.radius, kSolids).empty() &&
           physics_.OverlapSphere(feet + Vector3{0, high, 0}, body_.radius, kSolids).empty();
  }

  static inline const LayerMask kSolids = LayerMask::Of({layers::kDefault});
  PhysicsWorld& physics_;
  Vector3 eye_;
  LayerMask mask_;
  Body body_;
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
