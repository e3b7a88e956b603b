#pragma once

// Navigation: a walkable mesh built from level triangles, nearest-point sampling on it, and
// agents steered along paths by a crowd simulation that writes their objects' positions.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/math.h"
#include "platform/scene.h"

namespace rw {

template <class T>
class Schema;
class ComponentRegistry;

/// Area masks take area i as bit i; this one takes every area.
inline constexpr int kAllNavAreas = -1;
/// The area of every walkable polygon built from level geometry (mask 1).
inline constexpr int kWalkableNavArea = 0;

/// A solid box in world space: nothing inside it is walkable. `size` is the full edge
/// lengths in metres along its own axes.
struct NavBox {
  Vector3 center{0, 0, 0};
  Quaternion rotation{1, 0, 0, 0};
  Vector3 size{1, 1, 1};
  bool operator==(const NavBox&) const = default;
};

/// Level triangles in world space. Either winding is fine: a triangle is walkable when its
/// slope allows, whichever way it faces. Triangles are surfaces only, so the ground inside
/// a closed mesh stays walkable; boxes are solid.
struct NavGeometry {
  std::vector<Vector3> vertices;
  /// Three indices into `vertices` per triangle.
  std::vector<int> triangles;
  /// Filled volumes, each also present as its six faces in `triangles`.
  std::vector<NavBox> solids;

  void AddTriangle(Vector3 a, Vector3 b, Vector3 c);
  /// A solid box: `center` and `rotation` in world space, `size` the full edge lengths in
  /// metres along its own axes, each >= 0.
  void AddBox(Vector3 center, Quaternion rotation, Vector3 size);
  /// Triangles of a mesh in its object's space (a mesh collider's), three indices each,
  /// placed in the world by `localToWorld`. A triangle with an index outside
  /// `localVertices` is left out.
  void AddMesh(const std::vector<Vector3>& localVertices, const std::vector<std::uint32_t>& indices,
               const Matrix4& localToWorld);
  /// Appends another soup, keeping its triangles' shape.
  void Append(const NavGeometry& other);
  std::size_t triangleCount() const { return triangles.size() / 3; }
};

/// How a scene's navigation mesh is built, authored per scene.
struct NavMeshSettings {
  float agentRadius = 0.5f;  ///< metres, > 0; the mesh keeps this far from walls
  float agentHeight = 2.0f;  ///< metres, > 0; lower gaps are not walkable
  float stepHeight = 0.4f;   ///< metres, >= 0; ledges up to this height are climbed
  float maxSlope = 45.0f;    ///< degrees, in [0, 90); steeper surfaces are not walkable
  /// Metres, >= 0; width of one voxel of the build grid. 0 picks a third of the radius.
  float voxelSize = 0.0f;
  /// Voxels along one side of a tile, 0 or in [16, 4096]; 0 builds one tile for the map.
  int tileSize = 128;
  /// Square metres, >= 0; isolated walkable patches smaller than this are dropped.
  float minRegionArea = 2.0f;

  bool operator==(const NavMeshSettings&) const = default;
  static void Describe(Schema<NavMeshSettings>& s);
};

/// The text naming the first setting that is out of range, or empty when all are fine.
std::string ValidateNavMeshSettings(const NavMeshSettings& settings);

/// A built navigation mesh. Empty (nothing walkable) when default-constructed.
class NavMesh {
 public:
  NavMesh();
  ~NavMesh();
  NavMesh(NavMesh&&) noexcept;
  NavMesh& operator=(NavMesh&&) noexcept;

  /// Tiles with at least one walkable polygon.
  int tileCount() const;
  int polygonCount() const;
  bool empty() const { return polygonCount() == 0; }
  const NavMeshSettings& settings() const;

  struct Data;

 private:
  friend struct NavMeshBuild;
  friend class Navigation;
  explicit NavMesh(std::unique_ptr<Data> data);
  std::unique_ptr<Data> data_;
};

/// The outcome of building a mesh: the mesh, or the text naming what was wrong.
struct NavMeshBuild {
  std::optional<NavMesh> mesh;
  std::string error;

  /// Builds the walkable surface (area 0) of `geometry`. Geometry without walkable
  /// triangles gives an empty mesh, not an error.
  static NavMeshBuild From(const NavGeometry& geometry, const NavMeshSettings& settings);

  /// Builds again, from `geometry` (the level as it stands now), the tiles of `mesh` that
  /// the world box from `low` to `high` reaches within the border every tile keeps, and
  /// leaves the other tiles as they are: for a level that lost or gained a few colliders.
  /// Empty on success, else the text naming what was wrong.
  static std::string RebuildArea(NavMesh& mesh, const NavGeometry& geometry, Vector3 low,
                                 Vector3 high);
};

/// The result of a sampling query.
struct NavMeshHit {
  bool hit = false;
  /// The nearest point on the mesh; the query point itself when nothing was found.
  Vector3 position{0, 0, 0};
  float distance = 0;  ///< metres from the query point; 0 when nothing was found
};

class NavMeshAgent;

/// Capacity of the crowd that moves the agents of a scene.
struct CrowdSettings {
  int maxAgents = 512;          ///< agents on the mesh at once, >= 1
  float maxAgentRadius = 1.0f;  ///< metres, > 0; larger agent radii are clamped to it
};

/// The scene's navigation service: owns the mesh, answers queries and moves every enabled
/// `NavMeshAgent` once per frame in the animation step, after the frame's destinations
/// have been set by frame ticks and routines and before late ticks read positions. Add it
/// after the `Animation` system so speeds set from this frame's root motion apply at once,
/// and before creating objects: agents join it when they are enabled.
class Navigation final : public SceneSystem {
 public:
  explicit Navigation(Scene& scene, CrowdSettings crowd = {});
  ~Navigation() override;
  Navigation(const Navigation&) = delete;
  Navigation& operator=(const Navigation&) = delete;

  /// The scene's navigation, or null when nothing has built a mesh for it.
  static Navigation* Of(const Scene& scene);
  /// The scene's navigation, added on the first call.
  static Navigation& Install(Scene& scene);

  /// Replaces the mesh. Agents are placed on the new one where they stand and keep
  /// heading for their destinations.
  void SetNavMesh(NavMesh mesh);
  /// Builds a mesh from `geometry` and uses it. On failure the current mesh stays and the
  /// returned text names what was wrong; empty on success.
  std::string BuildNavMesh(const NavGeometry& geometry, const NavMeshSettings& settings);
  const NavMesh& navMesh() const;
  /// Builds again the tiles the world box from `low` to `high` reaches, from `geometry`
  /// (NavMeshBuild::RebuildArea), and sends every agent on its way again from where it
  /// stands. Empty on success, else the text naming what was wrong.
  std::string RebuildArea(const NavGeometry& geometry, Vector3 low, Vector3 high);

  /// The nearest mesh point within `radius` metres of `point` on the areas in `areaMask`;
  /// nothing beyond the radius counts.
  NavMeshHit SamplePosition(Vector3 point, float radius, int areaMask = kAllNavAreas) const;

  /// Moves every agent by `deltaTime` seconds of game time (>= 0; 0 moves nothing).
  void Update(float deltaTime);
  void Animate() override;

  /// Agents standing on the mesh.
  int placedAgentCount() const;
  const CrowdSettings& crowdSettings() const;

  struct State;

 private:
  friend class NavMeshAgent;

  Scene& scene_;
  std::unique_ptr<State> state_;
};

/// Moves its object along paths on the scene's navigation mesh. The agent owns the
/// object's position while enabled: it writes it every frame, snapped to the mesh. A
/// position set from outside counts as a warp to that spot.
class NavMeshAgent : public Component {
 public:
  float speed = 3.5f;           ///< metres per second, >= 0; a non-finite value counts as 0
  float angularSpeed = 120.0f;  ///< degrees per second the object turns toward its heading
  float acceleration = 8.0f;    ///< metres per second squared, > 0
  /// Metres, >= 0; the agent brakes once its destination is this close along the path.
  float stoppingDistance = 0.0f;
  float radius = 0.5f;         ///< metres, > 0; other agents keep this far away
  float height = 2.0f;         ///< metres, > 0
  bool updateRotation = true;  ///< turn the object toward its direction of travel
  /// Brakes to a standstill while keeping the destination.
  bool isStopped = false;

  /// Heads for the mesh point nearest `target`. False, keeping the previous destination,
  /// when the agent is disabled, the scene has no mesh, or no mesh point lies within a few
  /// metres of `target`.
  bool SetDestination(Vector3 target);
  /// The point the agent is heading for (on the mesh), or where it stands without one.
  Vector3 destination() const;
  bool hasDestination() const { return hasDestination_; }
  /// Drops the destination; the agent brakes where it is.
  void ResetPath();
  /// Metres still to go along the path: the path's length once it is known (to the
  /// nearest reachable point when the destination cannot be reached), the straight-line
  /// distance while it is being searched, 0 without a destination.
  float remainingDistance() const;
  /// True while the path to a new destination is still being searched.
  bool pathPending() const;
  /// Metres per second, world space.
  Vector3 velocity() const;
  /// Standing on the mesh and moved by the crowd.
  bool isOnNavMesh() const { return crowdIndex_ >= 0; }
  /// Moves the agent to the mesh point nearest `position` at once, keeping its
  /// destination. False, leaving it where it is, when no mesh point is near.
  bool Warp(Vector3 position);

  void OnEnable() override;
  void OnDisable() override;

  static void Describe(Schema<NavMeshAgent>& s);

 private:
  friend struct Navigation::State;

  Navigation::State* navigation_ = nullptr;  // while enabled in a scene that has one
  std::size_t listIndex_ = 0;                // place in the navigation's agent list
  int crowdIndex_ = -1;                      // crowd slot while standing on the mesh
  bool hasDestination_ = false;
  Vector3 destination_{0, 0, 0};
  Vector3 writtenPosition_{0, 0, 0};  // where the crowd last put the object
  float slidSinceSearch_ = 0;         // metres the destination crept since its path search
  bool retarget_ = false;             // the destination moved during a search
  bool reportedFull_ = false;         // the full crowd was logged once
  mutable float cachedRemaining_ = 0;
  mutable std::uint64_t cachedAt_ = 0;  // navigation state counter of the cache
};

/// Which colliders count as enabled when collecting level geometry.
enum class ColliderState {
  kLive,      ///< past OnEnable: the running level
  kAuthored,  ///< enabled as authored, before any callback has run (the content checker)
};

/// The level geometry of a scene as the navigation mesh sees it: every enabled, solid box
/// and mesh collider on the Default layer without a rigid body, active in the hierarchy.
NavGeometry CollectStaticGeometry(const Scene& scene, ColliderState state = ColliderState::kLive);

/// Builds the scene's navigation mesh from its static colliders once the scene has been
/// created (on its first frame), with the settings authored on this component. A level
/// has one; a failed build logs the reason and leaves the level without a mesh.
class NavMeshSurface : public Component {
 public:
  NavMeshSettings settings;

  void OnCreate() override;
  void OnFirstFrame() override;

  static void Describe(Schema<NavMeshSurface>& s);
};

/// Adds NavMeshAgent and NavMeshSurface to the content registry.
void RegisterNavigationComponents(ComponentRegistry& registry);

}  // namespace rw
