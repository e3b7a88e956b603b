/*
 * Tells the renderer how to treat a component, trying the casts once per dynamic type and
 * answering later calls from a map.
 */
#include "platform/rendering/render_roles.h"

#include "platform/rendering/glow.h"
#include "platform/rendering/light.h"
#include "platform/rendering/line_renderer.h"
#include "platform/rendering/mesh_renderer.h"
#include "platform/rendering/particle_system.h"

namespace rw {
namespace {

RenderRole Classify(const Component& component) {
  // Must come before the MeshRenderer test: a skinned renderer is also a MeshRenderer and would
  // otherwise be taken for a plain mesh.
  if (dynamic_cast<const SkinnedMeshRenderer*>(&component)) return RenderRole::kModel;
  if (dynamic_cast<const MeshRenderer*>(&component)) return RenderRole::kMesh;
  if (dynamic_cast<const ParticleSystem*>(&component)) return RenderRole::kParticles;
  if (dynamic_cast<const TrailRenderer*>(&component)) return RenderRole::kTrail;
  if (dynamic_cast<const LineRenderer*>(&component)) return RenderRole::kLine;
  if (dynamic_cast<const Light*>(&component)) return RenderRole::kLight;
  if (dynamic_cast<const Glow*>(&component)) return RenderRole::kGlow;
  return RenderRole::kNone;
}

}  // namespace

RenderRole RenderRoles::Of(const Component& component) {
  // typeid on a polymorphic reference gives the object's dynamic type. kNone is remembered too, so
  // types that draw nothing also skip the casts.
  const std::type_info* type = &typeid(component);
  auto found = roles_.find(type);
  if (found != roles_.end()) return found->second;
  const RenderRole role = Classify(component);
  roles_.emplace(type, role);
  return role;
}

}  // namespace rw
