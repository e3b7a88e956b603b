#include "weapons/blood_splat.h"

#include <cmath>
#include <glm/geometric.hpp>

#include "platform/layer_mask.h"
#include "platform/math.h"
#include "platform/physics.h"
#include "platform/schema/template_pool.h"

namespace rw {
namespace {

constexpr float kLift = 0.015f;  // metres off the surface, so the stain does not flicker in it

// A share in [0, 1) from where the stain lands: stains vary without taking draws from the
// game's random source, whose queued values belong to the shots.
float Variation(Vector3 at, float salt) {
  const float x = std::sin(glm::dot(at, Vector3{12.9898f, 78.233f, 37.719f}) + salt) * 43758.5453f;
  return x - std::floor(x);
}

}  // namespace

void BloodSplat::OnFirstFrame() {
  const Transform& spray = transform();
  const Vector3 from = spray.position();
  // The spray faces back along the shot; the wall the shot would have hit lies behind it.
  const Vector3 behind = -spray.forward();
  const LayerMask level = LayerMask::Of({layers::kDefault});
  const PhysicsWorld& physics = PhysicsWorld::Of(scene());
  std::optional<RaycastHit> surface = physics.Raycast(from, behind, reach, level);
  if (!surface) surface = physics.Raycast(from, {0, -1, 0}, reach, level);
  if (!surface) return;
  // The quad faces -z; turned about the normal so stains do not repeat.
  const Vector3 normal = surface->normal;
  const Quaternion flat = LookRotation(-normal, std::abs(normal.y) > 0.9f ? kForward : kUp);
  SceneObject* copy =
      TemplatePool::Of(scene()).Spawn(stain, surface->point + normal * kLift,
                                      flat * Euler(0, 0, 360 * Variation(surface->point, 1)));
  if (!copy) return;
  const float size = minSize + (maxSize - minSize) * Variation(surface->point, 2);
  copy->transform.localScale = {size, size, size};
  scene().Remove(*copy, seconds);
}

}  // namespace rw
