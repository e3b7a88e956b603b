#pragma once

#include <limits>
#include <memory>
#include <optional>
#include <vector>

#include "platform/math.h"
#include "platform/physics/layers.h"
#include "platform/physics/raycast_hit.h"
#include "platform/scene/scene_system.h"

namespace rw {

class Collider;
class ComponentRegistry;
class Joint;
class Rigidbody;
class Scene;

inline constexpr float kUnlimitedDistance = std::numeric_limits<float>::infinity();

/// The simulation of one scene. Each fixed step it pushes moved transforms into Bullet,
/// steps it, writes dynamic bodies back to their objects and reports trigger enters and
/// exits. An enter or exit goes to the components of the trigger's object and of the
/// other collider's object, and to those of each side's rigid-body object when that is
/// another object; at least one side needs a rigid body (kinematic counts).
///
/// Queries run against the poses of the last step (or `SyncTransforms`). They never report
/// a collider that contains the start of a ray or overlaps the start of a sphere cast.
class PhysicsWorld final : public SceneSystem {
 public:
  PhysicsWorld();
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  /// The scene's physics world, created the first time it is asked for.
  static PhysicsWorld& Of(Scene& scene);

  /// Metres per second², (0, -9.81, 0) unless changed.
  Vector3 gravity() const;
  void SetGravity(Vector3 metresPerSecondSquared);

  /// Whether colliders on the two layers (0 to 31) touch or overlap; starts from the
  /// layer table of docs/architecture.md.
  bool LayersCollide(int a, int b) const;
  void SetLayersCollide(int a, int b, bool collide);

  /// The nearest hit along the ray. `direction` need not be unit length; a zero one hits
  /// nothing. `maxDistance` in metres.
  std::optional<RaycastHit> Raycast(Vector3 origin, Vector3 direction,
                                    float maxDistance = kUnlimitedDistance,
                                    LayerMask mask = LayerMask::DefaultRaycast(),
                                    QueryTriggers triggers = QueryTriggers::Collide) const;
  /// Every collider the ray crosses, nearest first.
  std::vector<RaycastHit> RaycastAll(Vector3 origin, Vector3 direction,
                                     float maxDistance = kUnlimitedDistance,
                                     LayerMask mask = LayerMask::DefaultRaycast(),
                                     QueryTriggers triggers = QueryTriggers::Collide) const;
  /// The first collider a sphere of `radius` metres (> 0) meets when swept from `origin`
  /// along `direction` over at most `maxDistance` metres; `point` lies on that collider.
  std::optional<RaycastHit> SphereCast(Vector3 origin, float radius, Vector3 direction,
                                       float maxDistance = kUnlimitedDistance,
                                       LayerMask mask = LayerMask::DefaultRaycast(),
                                       QueryTriggers triggers = QueryTriggers::Collide) const;
  /// Colliders that overlap the sphere, in no particular order.
  std::vector<Collider*> OverlapSphere(Vector3 center, float radius,
                                       LayerMask mask = LayerMask::DefaultRaycast(),
                                       QueryTriggers triggers = QueryTriggers::Collide) const;

  /// The enabled colliders that belong to no rigid body (level geometry, for building the
  /// navigation mesh), in the order they were enabled; triggers only when asked.
  std::vector<Collider*> StaticColliders(QueryTriggers triggers = QueryTriggers::Ignore) const;

  /// Brings the simulation up to date with transforms moved since the last step, for a
  /// query that must see them now. Steps do this themselves.
  void SyncTransforms();

  /// Puts the enabled bodies and colliders of a scene that is built but not yet awake into
  /// the world as they are authored, so that a level can be queried without playing it
  /// (the content checker). The scene's own callbacks never run.
  void AttachAuthored(Scene& scene);

  void StepPhysics(float fixedDeltaTime) override;
  void OnObjectRemoved(SceneObject& object) override;

  struct Impl;

 private:
  friend class Collider;
  friend class Rigidbody;
  friend class Joint;

  void Attach(Collider& collider);
  void Detach(Collider& collider);
  void Attach(Rigidbody& body);
  void Detach(Rigidbody& body);
  void Attach(Joint& joint);
  void Detach(Joint& joint);

  std::unique_ptr<Impl> impl_;
};

/// Adds the rigid body, collider and joint components to the content registry.
void RegisterPhysicsComponents(ComponentRegistry& registry);

}  // namespace rw
