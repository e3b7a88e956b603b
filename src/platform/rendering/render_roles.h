#pragma once

#include <cstdint>
#include <typeinfo>
#include <unordered_map>

namespace rw {

class Component;

/// What a component is to the renderer's walk of the scene. Cameras are not walked for:
/// they tell the renderer when they are enabled.
enum class RenderRole : std::uint8_t {
  kNone,
  kMesh,       ///< a MeshRenderer
  kModel,      ///< a SkinnedMeshRenderer: a MeshRenderer whose slots its parts use
  kParticles,  ///< a ParticleSystem
  kTrail,      ///< a TrailRenderer
  kLine,       ///< a LineRenderer
  kLight,      ///< a Light
  kGlow,       ///< a Glow
};

/// The role of each component type, found with dynamic_cast the first time the type is
/// met: the renderer walks every component of the scene every frame, and a chain of
/// failed casts per component cost more than the rest of the frame.
class RenderRoles {
 public:
  RenderRole Of(const Component& component);

 private:
  // Keyed by address: a type seen under two addresses (two shared objects) only takes
  // two entries.
  std::unordered_map<const std::type_info*, RenderRole> roles_;
};

}  // namespace rw
