#pragma once

// Rendering: cameras, meshes with materials, lights, particles, ribbons, quality levels
// and screen effects. Components describe what to draw; the scene's Renderer draws it
// through OpenGL or, headless, through a null backend that keeps the same state.

#include "platform/rendering/camera.h"
#include "platform/rendering/glow.h"
#include "platform/rendering/light.h"
#include "platform/rendering/line_renderer.h"
#include "platform/rendering/material.h"
#include "platform/rendering/mesh.h"
#include "platform/rendering/mesh_renderer.h"
#include "platform/rendering/particle_system.h"
#include "platform/rendering/post_process.h"
#include "platform/rendering/quality.h"
#include "platform/rendering/render_assets.h"
#include "platform/rendering/renderer.h"

namespace rw {

class ComponentRegistry;

/// Adds Camera, MeshFilter, MeshRenderer, SkinnedMeshRenderer, Light, ParticleSystem,
/// LineRenderer and TrailRenderer under those names.
void RegisterRenderingComponents(ComponentRegistry& registry);

}  // namespace rw
