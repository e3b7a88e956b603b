// The navigation service of a build without the Recast/Detour library: the scene has a
// navigation whose mesh is always empty, so sampling finds nothing and agents stay where
// they stand. Building a mesh says so once per level.

#include "platform/navigation.h"

namespace rw {

// There is no mesh to own here; the settings are kept so that settings() has something to refer
// to.
struct NavMesh::Data {
  NavMeshSettings settings;
};

struct Navigation::State {
  CrowdSettings crowdSettings;
  NavMesh mesh;
};

NavMesh::NavMesh() : NavMesh(std::make_unique<Data>()) {}
NavMesh::NavMesh(std::unique_ptr<Data> data) : data_(std::move(data)) {}
NavMesh::~NavMesh() = default;
NavMesh::NavMesh(NavMesh&&) noexcept = default;
NavMesh& NavMesh::operator=(NavMesh&&) noexcept = default;
// Both counts are constant, so even a mesh handed to SetNavMesh reads as empty.
int NavMesh::tileCount() const {
  return 0;
}
int NavMesh::polygonCount() const {
  return 0;
}
const NavMeshSettings& NavMesh::settings() const {
  return data_->settings;
}

// Accepts any settings; the caller hears about the missing library from From instead.
std::string ValidateNavMeshSettings(const NavMeshSettings&) {
  return {};
}

// Fails before looking at its input, so the result never holds a mesh.
NavMeshBuild NavMeshBuild::From(const NavGeometry&, const NavMeshSettings&) {
  return {std::nullopt, "this build has no navigation library: zombies stand where they spawn"};
}

// The crowd settings are stored as given, without limits, since no crowd is ever made from them.
Navigation::Navigation(Scene& scene, CrowdSettings crowd)
    : scene_(scene), state_(std::make_unique<State>(State{crowd, NavMesh()})) {}
Navigation::~Navigation() = default;

Navigation* Navigation::Of(const Scene& scene) {
  return scene.FindSystem<Navigation>();
}
Navigation& Navigation::Install(Scene& scene) {
  if (Navigation* navigation = Of(scene)) return *navigation;
  return scene.AddSystem<Navigation>(scene);
}
void Navigation::SetNavMesh(NavMesh mesh) {
  state_->mesh = std::move(mesh);
}
// Only the error is passed on; the stored mesh is not touched.
std::string Navigation::BuildNavMesh(const NavGeometry& geometry, const NavMeshSettings& settings) {
  return NavMeshBuild::From(geometry, settings).error;
}
const NavMesh& Navigation::navMesh() const {
  return state_->mesh;
}
// A miss that returns the asked point with distance 0, so callers must test the hit flag and not
// the distance.
NavMeshHit Navigation::SamplePosition(Vector3 point, float, int) const {
  return {false, point, 0};
}
void Navigation::Update(float) {}
void Navigation::Animate() {}
int Navigation::placedAgentCount() const {
  return 0;
}
const CrowdSettings& Navigation::crowdSettings() const {
  return state_->crowdSettings;
}

void NavMeshAgent::OnEnable() {}
void NavMeshAgent::OnDisable() {}
// False tells the caller that no destination was taken, as in a scene without navigation.
bool NavMeshAgent::SetDestination(Vector3) {
  return false;
}
// The agent's own position, the usual answer for an agent without a destination.
Vector3 NavMeshAgent::destination() const {
  return transform().position();
}
void NavMeshAgent::ResetPath() {}
float NavMeshAgent::remainingDistance() const {
  return 0;
}
bool NavMeshAgent::pathPending() const {
  return false;
}
Vector3 NavMeshAgent::velocity() const {
  return {0, 0, 0};
}
// The object is not moved, so a caller that needs it elsewhere must set the transform itself.
bool NavMeshAgent::Warp(Vector3) {
  return false;
}

}  // namespace rw
