#include <vector>

#include "platform/layer_mask.h"
#include "platform/log.h"
#include "platform/navigation.h"
#include "platform/physics.h"
#include "platform/scene_loading.h"

namespace rw {
namespace {

bool IsLevelGeometry(const Collider& collider, ColliderState state) {
  const bool enabled =
      state == ColliderState::kLive ? collider.isActiveAndEnabled() : bool(collider.enabled);
  return enabled && !collider.isTrigger && collider.object().layer() == layers::kDefault &&
         !collider.attachedRigidbody();
}

void CollectTree(const SceneObject& object, ColliderState state, NavGeometry& geometry) {
  // A level being built holds its roots inactive until it wakes, so before then only the
  // objects below them say whether they are authored active.
  const bool active = state == ColliderState::kLive
                          ? object.activeInHierarchy()
                          : !object.transform.parent() || object.activeSelf();
  if (!active) return;
  const Transform& transform = object.transform;
  for (const BoxCollider* box : object.GetComponents<BoxCollider>()) {
    if (!IsLevelGeometry(*box, state)) continue;
    const Vector3 scale = transform.lossyScale();
    geometry.AddBox(transform.TransformPoint(box->center), transform.rotation(),
                    glm::abs(box->size * scale));
  }
  for (const MeshCollider* mesh : object.GetComponents<MeshCollider>()) {
    if (!IsLevelGeometry(*mesh, state)) continue;
    const std::vector<std::uint32_t> indices(mesh->mesh.indices.begin(), mesh->mesh.indices.end());
    geometry.AddMesh(mesh->mesh.vertices, indices, transform.localToWorld());
  }
  for (const SceneObject* child : transform.children()) CollectTree(*child, state, geometry);
}

}  // namespace

NavGeometry CollectStaticGeometry(const Scene& scene, ColliderState state) {
  NavGeometry geometry;
  for (const SceneObject* root : scene.RootObjects()) CollectTree(*root, state, geometry);
  return geometry;
}

void NavMeshSurface::OnCreate() {
  Navigation::Install(scene());
}

void NavMeshSurface::OnFirstFrame() {
  Navigation& navigation = Navigation::Install(scene());
  const NavGeometry geometry = CollectStaticGeometry(scene());
  std::string error = navigation.BuildNavMesh(geometry, settings);
  // Settings that leave a level with ground but no mesh (a radius wider than the map) are
  // as much an authoring error as ones that cannot be built.
  if (error.empty() && navigation.navMesh().empty() && geometry.triangleCount() > 0) {
    error = "nothing is walkable: no surface is wider than 'agentRadius' " +
            FloatText(settings.agentRadius) + " m with 'agentHeight' " +
            FloatText(settings.agentHeight) + " m of headroom";
  }
  if (error.empty()) return;
  const SceneLoader* loader = SceneLoader::Of(scene());
  const std::string where = loader && !loader->activeSceneName().empty()
                                ? "scene \"" + loader->activeSceneName() + "\", "
                                : std::string();
  log::Error(where + "navigation mesh of '" + object().name + "': " + error);
}

}  // namespace rw
