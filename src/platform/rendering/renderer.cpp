/*
 * Draws a scene frame by frame. Render orders the live cameras, has Gather flatten the active
 * object tree into the lists of one reused Frame, passes that to the backend and then lets the
 * overlays paint on top. During the walk, a component's role picks the Add function that turns it
 * into draw entries. Cameras and overlays are held by plain pointer, so they must be taken off
 * before they are destroyed.
 */
#include "platform/rendering/renderer.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/rendering/camera.h"
#include "platform/rendering/glow.h"
#include "platform/rendering/line_renderer.h"
#include "platform/rendering/mesh_renderer.h"
#include "platform/rendering/particle_system.h"
#include "platform/scene.h"
#include "platform/scene/hierarchy_order.h"

namespace rw {
namespace {

Color Mix(Color a, Color b, float t) {
  return a + (b - a) * t;
}

// State shared by one walk of the scene. It refers to the renderer's own frame and role cache and
// lives only as long as Gather; spriteBudget counts down across all particle systems.
struct GatherContext {
  Frame& frame;
  RenderRoles& roles;
  const QualityLevel& quality;
  double now;
  int spriteBudget;
  bool placeMeshes;  // false: the backend only counts the mesh draws
};

// Adds one draw per submesh. A renderer that is a part of a model (modelSlot of 0 or more) takes
// its materials from the model's list, starting at that slot; others use their own.
void AddMesh(GatherContext& context, const SceneObject& object, const MeshRenderer& renderer,
             const SkinnedMeshRenderer* model) {
  auto* filter = object.GetComponent<MeshFilter>();
  if (!filter || !filter->mesh) return;
  const std::vector<MaterialRef>* materials = &renderer.materials;
  std::size_t slotOffset = 0;
  if (renderer.modelSlot >= 0 && model) {
    materials = &model->materials;
    slotOffset = static_cast<std::size_t>(renderer.modelSlot);
  }
  // Besides skipping what has no material, this keeps size() - 1 below from wrapping round.
  if (materials->empty()) return;
  const MeshRef& mesh = filter->mesh;
  const Matrix4 model4 = context.placeMeshes ? object.transform.localToWorld() : Matrix4(1);
  for (std::size_t i = 0; i < mesh->submeshCount(); ++i) {
    // Submeshes past the end share the last material: with an offset of 2, three submeshes and
    // four materials, the slots are 2, 3 and 3.
    std::size_t slot = std::min(slotOffset + i, materials->size() - 1);
    const Material* material = (*materials)[slot].get();
    if (!material) continue;
    context.frame.meshes.push_back({mesh, mesh->submesh(i), material, model4, renderer.castShadows,
                                    renderer.receiveShadows, object.layer()});
  }
}

void AddLight(GatherContext& context, const SceneObject& object, const Light& light) {
  // A negative intensity counts as 0, so a light cannot take light away.
  Vector3 radiance = Vector3(light.color) * std::max(0.0f, light.intensity);
  context.frame.lights.push_back({light.type, object.transform.position(),
                                  object.transform.forward(), radiance, light.range,
                                  light.shadows});
}

void AddParticles(GatherContext& context, const SceneObject& object, const ParticleSystem& system) {
  for (const ParticleSystem::Particle& particle : system.particles()) {
    // Systems met first in the walk are served first: with a budget of 300, a system of 250 leaves
    // 50 for those after it.
    if (context.spriteBudget <= 0) return;
    --context.spriteBudget;
    float t = std::min(1.0f, particle.age / particle.lifetime);
    context.frame.sprites.push_back({particle.position, particle.size,
                                     Mix(system.startColor, system.endColor, t), system.additive,
                                     object.layer()});
  }
}

// Glows become sprites as well but do not draw on the sprite budget, so heavy particle effects
// cannot crowd them out.
void AddGlow(GatherContext& context, const SceneObject& object, const Glow& glow) {
  if (glow.size <= 0) return;
  const Color color = glow.ColorAt(context.now);
  if (color.a <= 0) return;
  context.frame.sprites.push_back({object.transform.position(), glow.size, color, true,
                                   object.layer(), glow.size * 0.5f, true});
}

void AddLine(GatherContext& context, const SceneObject& object, const LineRenderer& line) {
  // A ribbon needs two points, and with fewer `last` would be 0 and the division below would fail.
  if (line.positions.size() < 2) return;
  RibbonDraw ribbon;
  ribbon.additive = line.additive;
  ribbon.layer = object.layer();
  Matrix4 toWorld = line.useWorldSpace ? Matrix4(1) : object.transform.localToWorld();
  const float last = static_cast<float>(line.positions.size() - 1);
  for (std::size_t i = 0; i < line.positions.size(); ++i) {
    // The blend goes by index, not by distance: three points get 0, 0.5 and 1 however unevenly
    // they are spaced.
    float t = static_cast<float>(i) / last;
    ribbon.points.push_back(Vector3(toWorld * Vector4(line.positions[i], 1)));
    ribbon.widths.push_back(line.startWidth + (line.endWidth - line.startWidth) * t);
    ribbon.colors.push_back(Mix(line.startColor, line.endColor, t));
  }
  context.frame.ribbons.push_back(std::move(ribbon));
}

// Builds the ribbon from the object's present position back through the laid points, blending from
// start to end values by age.
void AddTrail(GatherContext& context, const SceneObject& object, const TrailRenderer& trail) {
  if (trail.points().empty()) return;
  RibbonDraw ribbon;
  ribbon.additive = trail.additive;
  ribbon.layer = object.layer();
  auto add = [&](Vector3 point, double laidAt) {
    // Age as a share of the trail's time: a point laid 0.5 s ago in a 2 s trail gets 0.25. With a
    // time of 0 or less there is no share to take, and every point gets the end values.
    float t = trail.time > 0
                  ? std::clamp(static_cast<float>((context.now - laidAt) / trail.time), 0.0f, 1.0f)
                  : 1.0f;
    ribbon.points.push_back(point);
    ribbon.widths.push_back(trail.startWidth + (trail.endWidth - trail.startWidth) * t);
    ribbon.colors.push_back(Mix(trail.startColor, trail.endColor, t));
  };
  Vector3 head = object.transform.position();
  add(head, context.now);
  for (const TrailRenderer::Point& point : trail.points()) {
    // Leaves out points that coincide with the last one kept, which would give pieces of no
    // length. The head was added first, so back() has a point to return.
    if (glm::distance(point.position, ribbon.points.back()) > 1e-5f)
      add(point.position, point.laidAt);
  }
  if (ribbon.points.size() >= 2) context.frame.ribbons.push_back(std::move(ribbon));
}

// An inactive object hides its whole subtree. `model` is passed by value, so a model found here
// reaches later components of this object and its descendants, but not its siblings.
void GatherObject(GatherContext& context, const SceneObject& object,
                  const SkinnedMeshRenderer* model) {
  if (!object.activeInHierarchy()) return;
  for (const auto& component : object.components()) {
    // Not `enabled` alone: a scene still being built stays unseen until it wakes.
    if (!component->isActiveAndEnabled()) continue;
    Component* c = component.get();
    switch (context.roles.Of(*c)) {
      case RenderRole::kNone:
        break;
      case RenderRole::kModel:
        // The static casts rely on the role having been found by dynamic_cast for this same type;
        // a new role needs its match in Classify.
        model = static_cast<SkinnedMeshRenderer*>(c);
        AddMesh(context, object, *model, model);
        break;
      case RenderRole::kMesh:
        AddMesh(context, object, *static_cast<MeshRenderer*>(c), model);
        break;
      case RenderRole::kParticles:
        AddParticles(context, object, *static_cast<ParticleSystem*>(c));
        break;
      case RenderRole::kTrail:
        AddTrail(context, object, *static_cast<TrailRenderer*>(c));
        break;
      case RenderRole::kLine:
        AddLine(context, object, *static_cast<LineRenderer*>(c));
        break;
      case RenderRole::kLight:
        AddLight(context, object, *static_cast<Light*>(c));
        break;
      case RenderRole::kGlow:
        AddGlow(context, object, *static_cast<Glow*>(c));
        break;
    }
  }
  for (const SceneObject* child : object.transform.children()) GatherObject(context, *child, model);
}

}  // namespace

Renderer::Renderer(Scene& scene, std::unique_ptr<RenderBackend> backend)
    : scene_(scene), backend_(std::move(backend)) {
  // Cameras enabled before the renderer existed had no one to tell.
  for (SceneObject* root : scene_.RootObjects()) {
    for (Camera* camera : root->GetComponentsInChildren<Camera>()) {
      if (camera->isActiveAndEnabled()) AddLiveCamera(*camera);
    }
  }
}

void Renderer::SetScreenSize(int width, int height) {
  // A minimised window may report 0 by 0; one pixel per side keeps both sizes positive.
  screenWidth_ = std::max(1, width);
  screenHeight_ = std::max(1, height);
}

// Overlays paint in the order they were added. Adding one again changes nothing, so it is not
// painted twice.
void Renderer::AddOverlay(ScreenOverlay& overlay) {
  if (std::find(overlays_.begin(), overlays_.end(), &overlay) == overlays_.end())
    overlays_.push_back(&overlay);
}

void Renderer::RemoveOverlay(ScreenOverlay& overlay) {
  std::erase(overlays_, &overlay);
}

// cameras_ is rebuilt only by the next Render, so until then it could still point at a camera of
// the removed object.
void Renderer::OnObjectRemoved(SceneObject& object) {
  std::erase_if(cameras_, [&](Camera* camera) { return &camera->object() == &object; });
}

void Renderer::AddLiveCamera(Camera& camera) {
  if (std::find(liveCameras_.begin(), liveCameras_.end(), &camera) == liveCameras_.end())
    liveCameras_.push_back(&camera);
}

void Renderer::RemoveLiveCamera(Camera& camera) {
  std::erase(liveCameras_, &camera);
}

void Renderer::OrderCameras() {
  // Sorting a copy leaves the live list alone. Lower depths come first, so a camera at depth 0 is
  // drawn before one at 1.
  cameras_ = liveCameras_;
  // Hierarchy order is total, so one sort on both keys gives what a stable sort by depth
  // of the hierarchy-ordered list would, without the buffer that sort allocates per frame.
  std::sort(cameras_.begin(), cameras_.end(), [](const Camera* a, const Camera* b) {
    if (a->depth != b->depth) return a->depth < b->depth;
    return PrecedesInHierarchy(*a, *b);
  });
}

// Needs OrderCameras to have run, since the views are added in the order of cameras_.
void Renderer::Gather() {
  frame_.Clear();
  frame_.ambient = Vector3(ambientColor);
  GatherContext context{frame_,
                        roles_,
                        quality.current(),
                        scene_.time().time,
                        quality.current().maxParticles,
                        backend_->detail() == FrameDetail::kFull};
  for (SceneObject* root : scene_.RootObjects()) GatherObject(context, *root, nullptr);

  for (Camera* camera : cameras_) {
    frame_.views.push_back({camera->viewMatrix(), camera->projectionMatrix(),
                            camera->transform().position(), camera->backgroundColor,
                            camera->nearClipPlane, camera->farClipPlane,
                            camera->clearFlags == CameraClear::Color, camera->cullingMask.bits,
                            camera->postProcessProfile.get()});
  }
  // The brightest directional light goes first: it is the one that may cast shadows.
  std::stable_sort(frame_.lights.begin(), frame_.lights.end(),
                   [](const LightDraw& a, const LightDraw& b) {
                     bool aSun = a.type == LightType::Directional;
                     bool bSun = b.type == LightType::Directional;
                     if (aSun != bSun) return aSun;
                     // Two lights that are not directional compare as equal, so the stable sort
                     // keeps them in the order of the walk. Brightness is the length of the
                     // radiance: white at intensity 2 gives about 3.46, at intensity 1 about 1.73.
                     return aSun && glm::length(a.radiance) > glm::length(b.radiance);
                   });
}

void Renderer::Render() {
  OrderCameras();
  // A backend that wants no frame detail skips the walk of the scene, but the overlays below still
  // paint.
  if (backend_->detail() != FrameDetail::kNone) {
    Gather();
    backend_->DrawFrame(frame_, quality.current(), screenWidth_, screenHeight_);
  }
  backend_->BeginUi(screenWidth_, screenHeight_);
  for (ScreenOverlay* overlay : overlays_) overlay->Paint(*backend_, screenWidth_, screenHeight_);
  backend_->EndUi();
}

// The fallback is added to the scene, so later calls find the same renderer. Code that wants a
// real backend should add its Renderer before the first call.
Renderer& Renderer::Of(Scene& scene) {
  if (auto* renderer = scene.FindSystem<Renderer>()) return *renderer;
  return scene.AddSystem<Renderer>(scene, std::make_unique<NullBackend>());
}

}  // namespace rw
