// The navigation service of the browser build. Recast and Detour run in the page's own
// navigation module (web/navigation.js); this side keeps the agents, hands the crowd their
// settings once per frame and writes back the positions it returns.

#include <emscripten.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/log.h"
#include "platform/math.h"
#include "platform/navigation.h"

// clang-format off
EM_JS(int, rw_nav_build, (const float* vertices, int vertexCount, const int* triangles,
                          int triangleCount, const float* c, int* polygons), {
  const result = Module.rotwalkerNavigation.build(
      HEAPF32.slice(vertices >> 2, (vertices >> 2) + 3 * vertexCount),
      HEAP32.slice(triangles >> 2, (triangles >> 2) + 3 * triangleCount), {
        cs: HEAPF32[c >> 2], ch: HEAPF32[(c >> 2) + 1], walkableSlopeAngle: HEAPF32[(c >> 2) + 2],
        walkableHeight: HEAPF32[(c >> 2) + 3], walkableClimb: HEAPF32[(c >> 2) + 4],
        walkableRadius: HEAPF32[(c >> 2) + 5], maxEdgeLen: HEAPF32[(c >> 2) + 6],
        maxSimplificationError: HEAPF32[(c >> 2) + 7], minRegionArea: HEAPF32[(c >> 2) + 8],
        mergeRegionArea: HEAPF32[(c >> 2) + 9], maxVertsPerPoly: HEAPF32[(c >> 2) + 10],
        detailSampleDist: HEAPF32[(c >> 2) + 11], detailSampleMaxError: HEAPF32[(c >> 2) + 12]});
  if (result.error) {
    // The page's console gets the module's reason; the C++ caller sees only 0 and reports its own
    // general message.
    console.error('navigation: ' + result.error);
    return 0;
  }
  HEAP32[polygons >> 2] = result.polygons;
  return result.id;
});
EM_JS(void, rw_nav_free, (int mesh), { Module.rotwalkerNavigation.free(mesh); });
// Returns 0 and leaves out untouched when the module finds no mesh point in the box around x, y, z
// with half-sizes ex, ey, ez. HEAPF32 counts in four-byte floats, so a byte address is shifted
// right by two: address 64 is element 16.
EM_JS(int, rw_nav_closest, (int mesh, float x, float y, float z, float ex, float ey, float ez,
                            float* out), {
  const point = Module.rotwalkerNavigation.closest(mesh, x, y, z, ex, ey, ez);
  if (!point) return 0;
  HEAPF32.set([point.x, point.y, point.z], out >> 2);
  return 1;
});
EM_JS(int, rw_nav_create_crowd, (int mesh, int maxAgents, float maxRadius), {
  return Module.rotwalkerNavigation.createCrowd(mesh, maxAgents, maxRadius);
});
EM_JS(void, rw_nav_free_crowd, (int crowd), { Module.rotwalkerNavigation.freeCrowd(crowd); });
// The two ranges follow from the radius given here: 0.5 m makes them 4 m and 15 m. The per-frame
// settings of rw_nav_step do not carry them. A negative result means the crowd took no agent.
EM_JS(int, rw_nav_add_agent, (int crowd, float x, float y, float z, float radius, float height,
                              float acceleration, float speed), {
  return Module.rotwalkerNavigation.addAgent(crowd, x, y, z, {
    radius: radius, height: height, maxAcceleration: acceleration, maxSpeed: speed,
    collisionQueryRange: radius * 8, pathOptimizationRange: radius * 30, separationWeight: 2});
});
EM_JS(void, rw_nav_remove_agent, (int crowd, int index), {
  Module.rotwalkerNavigation.removeAgent(crowd, index);
});
EM_JS(int, rw_nav_target, (int crowd, int index, float x, float y, float z), {
  return Module.rotwalkerNavigation.target(crowd, index, x, y, z) ? 1 : 0;
});
EM_JS(void, rw_nav_reset, (int crowd, int index), {
  Module.rotwalkerNavigation.reset(crowd, index);
});
// Passes views of the module's memory, not copies as the mesh build does, so the readings land
// directly in the caller's buffer. Row i of both arrays belongs to the same agent, five floats in
// and eight out: two agents take 10 and 16 floats.
EM_JS(void, rw_nav_step, (int crowd, float dt, const float* settings, int count, float* readings), {
  Module.rotwalkerNavigation.step(crowd, dt, HEAPF32.subarray(settings >> 2, (settings >> 2) + 5 * count),
                                  HEAPF32.subarray(readings >> 2, (readings >> 2) + 8 * count));
});
// clang-format on

namespace rw {
namespace {

// Half-size of the box searched for the mesh point under an agent or a destination, as
// on the desktop: the player stands on props and objects are placed a little above ground.
constexpr Vector3 kNearMeshExtents{2.0f, 3.0f, 2.0f};
// A destination that moves less than this keeps the path being searched or walked; the
// path's end lags the chased player by at most this much.
constexpr float kRetargetDistance = 0.3f;  // metres
// Update takes a larger gap between an object's position and the one last written as a move by
// other code; rounding stays below it.
constexpr float kMovedTolerance = 1e-3f;   // metres
// Below this horizontal speed the direction of travel is too unsteady to face, so Turn keeps the
// rotation.
constexpr float kTurnMinSpeed = 0.1f;      // metres per second
// Lower bound for the radius and height handed to the crowd, so a zero, negative or non-finite
// field still gives an agent some size.
constexpr float kMinAgentSize = 0.01f;     // metres
// Recast's build values, the same as the desktop build's.
constexpr float kMaxEdgeLength = 12.0f;          // metres
constexpr float kMaxSimplificationError = 1.3f;  // voxels
// Already an area in voxel cells, 400 of them, so it is not divided by the cell area as
// minRegionArea is.
constexpr float kMergeRegionCells = 20 * 20;
constexpr float kDetailSampleVoxels = 6.0f;
// A voxel is a quarter as high as it is wide: 0.2 m wide gives 0.05 m high.
constexpr float kVoxelHeightPerWidth = 0.25f;
constexpr int kMaxVerticesPerPolygon = 6;
// Detour's target states (DT_CROWDAGENT_TARGET_*).
constexpr int kTargetValid = 2;
// States 3 to 5 all mean that a search is under way. The one between, waiting for the queue, needs
// no name because IsSearching tests the range.
constexpr int kTargetRequesting = 3;
constexpr int kTargetWaitingForPath = 5;

// NaN and both infinities become 0, as do negative values, so a bad inspector or script value
// cannot spread through the crowd.
float NonNegative(float value) {
  return std::isfinite(value) ? std::max(value, 0.0f) : 0.0f;
}
bool IsFinite(Vector3 v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
bool IsSearching(int targetState) {
  return targetState >= kTargetRequesting && targetState <= kTargetWaitingForPath;
}

}  // namespace

// Owns one mesh inside the navigation module and frees it when destroyed. Copying is deleted
// because two copies would free the same id; NavMesh moves the pointer instead.
struct NavMesh::Data {
  int id = 0;  // the navigation module's mesh, 0 for none
  NavMeshSettings settings;
  // Written by the module during the build. A count of 0 is what the rest of the code takes as
  // having no mesh.
  int polygonCount = 0;

  Data() = default;
  Data(const Data&) = delete;
  Data& operator=(const Data&) = delete;
  ~Data() {
    if (id) rw_nav_free(id);
  }
};

/// What the crowd last said about an agent.
struct AgentReading {
  // Place resets this to 0 and RequestPath sets it to requesting ahead of the crowd's own answer;
  // after that each step overwrites it. The remaining distance counts only while the state is
  // valid.
  int targetState = 0;
  float remaining = 0;
  Vector3 velocity{0, 0, 0};
};

// Shared by the service and its agents. The agents and readings lists run in parallel and
// listIndex_ points into both, while crowdIndex_ is the module's own number, -1 for an agent that
// is off the mesh. The agent pointers are not owned.
struct Navigation::State {
  CrowdSettings crowdSettings;
  NavMesh mesh;
  int crowd = 0;  // the navigation module's crowd, 0 without a mesh
  std::vector<NavMeshAgent*> agents;
  std::vector<AgentReading> readings;  // by list index
  // Members rather than locals, so their memory is reused from frame to frame.
  std::vector<float> settingsBuffer, readingsBuffer;
  // Goes up when the mesh, an agent's placement or its destination changes, and on every update
  // with a crowd, so two equal values mean none of these happened in between.
  std::uint64_t revision = 1;

  ~State();
  void SetNavMesh(NavMesh replacement);
  bool FindNearest(Vector3 point, Vector3 extents, Vector3& nearest) const;
  bool Place(NavMeshAgent& agent);
  void Unplace(NavMeshAgent& agent);
  bool RequestPath(NavMeshAgent& agent, Vector3 target);
  float MaxSpeedOf(const NavMeshAgent& agent) const;
  void Update(float deltaTime);
  void Turn(NavMeshAgent& agent, Vector3 velocity, float deltaTime) const;
  void Join(NavMeshAgent& agent);
  void Leave(NavMeshAgent& agent);
  // Only for an agent that has joined; otherwise listIndex_ belongs to no row of its own.
  const AgentReading& ReadingOf(const NavMeshAgent& agent) const {
    return readings[agent.listIndex_];
  }
};

// An empty mesh still has a Data, with id 0 and no polygons. Only a moved-from mesh has none,
// which is why the getters below test the pointer.
NavMesh::NavMesh() : NavMesh(std::make_unique<Data>()) {}
NavMesh::NavMesh(std::unique_ptr<Data> data) : data_(std::move(data)) {}
NavMesh::~NavMesh() = default;
NavMesh::NavMesh(NavMesh&&) noexcept = default;
NavMesh& NavMesh::operator=(NavMesh&&) noexcept = default;
int NavMesh::tileCount() const {
  return data_ && data_->polygonCount > 0 ? 1 : 0;
}
int NavMesh::polygonCount() const {
  return data_ ? data_->polygonCount : 0;
}
// The defaults are static so that the returned reference stays valid for a moved-from mesh.
const NavMeshSettings& NavMesh::settings() const {
  static const NavMeshSettings kDefaults;
  return data_ ? data_->settings : kDefaults;
}

// The whole map is one tile here: the module builds it in one go.
NavMeshBuild NavMeshBuild::From(const NavGeometry& geometry, const NavMeshSettings& settings) {
  NavMeshBuild build;
  build.error = ValidateNavMeshSettings(settings);
  if (!build.error.empty()) return build;
  for (const Vector3& v : geometry.vertices) {
    if (!IsFinite(v)) return {std::nullopt, "the level geometry has a vertex that is not finite"};
  }
  auto data = std::make_unique<NavMesh::Data>();
  data->settings = settings;
  // A level without triangles is no error: the result is a mesh with id 0 and no polygons, and
  // installing it leaves the scene without a crowd.
  if (geometry.triangleCount() > 0) {
    // A voxel size of 0 means a third of the agent's radius: 0.6 m gives cells 0.2 m wide and 0.05
    // m high.
    const float cs = settings.voxelSize > 0 ? settings.voxelSize : settings.agentRadius / 3;
    const float ch = cs * kVoxelHeightPerWidth;
    // The order must match the indices read in rw_nav_build. Height and radius round up and the
    // step rounds down, so rounding never lets an agent through where it does not fit. With cells
    // of 0.2 by 0.05 m, a height of 1.83 m becomes 37 voxels, a step of 0.42 m becomes 8 and a
    // radius of 0.5 m becomes 3.
    const float config[13] = {cs,
                              ch,
                              settings.maxSlope,
                              std::ceil(settings.agentHeight / ch),
                              std::floor(settings.stepHeight / ch),
                              std::ceil(settings.agentRadius / cs),
                              kMaxEdgeLength / cs,
                              kMaxSimplificationError,
                              settings.minRegionArea / (cs * cs),
                              kMergeRegionCells,
                              kMaxVerticesPerPolygon,
                              cs * kDetailSampleVoxels,
                              ch};
    // The engine's faces wind clockwise seen from outside, Recast's the other way.
    std::vector<int> triangles = geometry.triangles;
    // Swapping the last two corners reverses a face, so 0, 1, 2 becomes 0, 2, 1. Without it floors
    // would seem to face down and Recast would not mark them walkable.
    for (std::size_t i = 0; i + 2 < triangles.size(); i += 3)
      std::swap(triangles[i + 1], triangles[i + 2]);
    data->id = rw_nav_build(&geometry.vertices[0].x, static_cast<int>(geometry.vertices.size()),
                            triangles.data(), static_cast<int>(geometry.triangleCount()), config,
                            &data->polygonCount);
    if (!data->id) {
      return {std::nullopt, "the navigation library cannot build a mesh from this level"};
    }
  }
  build.mesh = NavMesh(std::move(data));
  return build;
}

// The page's mesh is a single tile, so a changed area builds the whole level again.
std::string NavMeshBuild::RebuildArea(NavMesh& mesh, const NavGeometry& geometry, Vector3,
                                      Vector3) {
  NavMeshBuild build = From(geometry, mesh.settings());
  // Replaced only on success, which also frees the old mesh; after a failed build the caller keeps
  // the mesh it had.
  if (build.mesh) mesh = std::move(*build.mesh);
  return build.error;
}

Navigation::Navigation(Scene& scene, CrowdSettings crowd)
    : scene_(scene), state_(std::make_unique<State>()) {
  crowd.maxAgents = std::max(crowd.maxAgents, 1);
  // Written as a negated comparison so that NaN falls back to the default too, along with zero and
  // negative values.
  if (!(crowd.maxAgentRadius > 0)) crowd.maxAgentRadius = CrowdSettings{}.maxAgentRadius;
  state_->crowdSettings = crowd;
}
Navigation::~Navigation() = default;

Navigation* Navigation::Of(const Scene& scene) {
  return scene.FindSystem<Navigation>();
}
// A second call returns the service already in the scene, so its mesh and agents are kept.
Navigation& Navigation::Install(Scene& scene) {
  if (Navigation* navigation = Of(scene)) return *navigation;
  return scene.AddSystem<Navigation>(scene);
}
void Navigation::SetNavMesh(NavMesh mesh) {
  state_->SetNavMesh(std::move(mesh));
}
// The crowd is set up again on the new mesh and every agent searches its path anew from
// where it stands.
std::string Navigation::RebuildArea(const NavGeometry& geometry, Vector3, Vector3) {
  return BuildNavMesh(geometry, state_->mesh.settings());
}
std::string Navigation::BuildNavMesh(const NavGeometry& geometry, const NavMeshSettings& settings) {
  NavMeshBuild build = NavMeshBuild::From(geometry, settings);
  // A failed build leaves the current mesh, crowd and agents as they are; only the error text
  // tells the caller.
  if (build.mesh) SetNavMesh(std::move(*build.mesh));
  return build.error;
}
const NavMesh& Navigation::navMesh() const {
  return state_->mesh;
}
const CrowdSettings& Navigation::crowdSettings() const {
  return state_->crowdSettings;
}
void Navigation::Animate() {
  Update(scene_.time().deltaTime);
}
void Navigation::Update(float deltaTime) {
  state_->Update(deltaTime);
}
int Navigation::placedAgentCount() const {
  return static_cast<int>(std::count_if(state_->agents.begin(), state_->agents.end(),
                                        [](const NavMeshAgent* a) { return a->isOnNavMesh(); }));
}

// A miss returns the asked point itself as the position. An area mask without the walkable bit, a
// point that is not finite and a negative, NaN or infinite radius all count as a miss.
NavMeshHit Navigation::SamplePosition(Vector3 point, float radius, int areaMask) const {
  NavMeshHit result;
  result.position = point;
  if (!(areaMask & (1 << kWalkableNavArea)) || !IsFinite(point) || !(radius >= 0) ||
      !std::isfinite(radius)) {
    return result;
  }
  Vector3 nearest;
  if (!state_->FindNearest(point, {radius, radius, radius}, nearest)) return result;
  const float distance = glm::distance(point, nearest);
  // The search covers a box, whose corners lie outside the sphere: with a radius of 1, a mesh
  // point offset by 0.9 on two axes is in the box but 1.27 away, so it is refused.
  if (distance > radius) return result;
  return {true, nearest, distance};
}

// Agents can outlive the service, so their back pointer is cleared and their later calls do
// nothing. The crowd is freed here in the body, before the mesh member it runs on is destroyed.
Navigation::State::~State() {
  for (NavMeshAgent* agent : agents) {
    agent->navigation_ = nullptr;
    agent->crowdIndex_ = -1;
  }
  if (crowd) rw_nav_free_crowd(crowd);
}

// The order matters: the agents drop their indices into the old crowd, the crowd goes before the
// mesh it was made on, and only then is the new mesh put in. With an empty mesh the crowd stays 0
// and Update returns at once.
void Navigation::State::SetNavMesh(NavMesh replacement) {
  for (NavMeshAgent* agent : agents) agent->crowdIndex_ = -1;
  if (crowd) rw_nav_free_crowd(crowd);
  crowd = 0;
  mesh = std::move(replacement);
  ++revision;
  if (mesh.polygonCount() == 0) return;
  crowd =
      rw_nav_create_crowd(mesh.data_->id, crowdSettings.maxAgents, crowdSettings.maxAgentRadius);
  // Agents with a destination ask for their path again inside Place. Those with no mesh nearby
  // stay listed, and Update tries them again each frame.
  for (NavMeshAgent* agent : agents) Place(*agent);
}

bool Navigation::State::FindNearest(Vector3 point, Vector3 extents, Vector3& nearest) const {
  if (mesh.polygonCount() == 0 || !IsFinite(point)) return false;
  float out[3];
  if (!rw_nav_closest(mesh.data_->id, point.x, point.y, point.z, extents.x, extents.y, extents.z,
                      out)) {
    return false;
  }
  nearest = {out[0], out[1], out[2]};
  return true;
}

// An agent is halted by a speed limit of 0 instead of losing its path, so it walks on by itself.
// With a stopping distance of 1.5 m it halts at 1.2 m remaining and starts again once the path
// grows to 2 m. The valid state is required because the remaining distance means nothing during a
// search.
float Navigation::State::MaxSpeedOf(const NavMeshAgent& agent) const {
  const AgentReading& reading = ReadingOf(agent);
  const bool arrived = agent.stoppingDistance > 0 && agent.hasDestination_ &&
                       reading.targetState == kTargetValid &&
                       reading.remaining <= agent.stoppingDistance;
  return agent.isStopped || arrived ? 0.0f : NonNegative(agent.speed);
}

// Adds the agent to the crowd at the nearest mesh point without moving its object; the next step
// with time elapsed does that. False means no crowd, no mesh nearby or no free place, and Update
// then tries again next frame.
bool Navigation::State::Place(NavMeshAgent& agent) {
  if (!crowd) return false;
  Vector3 nearest;
  const Vector3 position = agent.transform().position();
  if (!FindNearest(position, kNearMeshExtents, nearest)) return false;
  const float radius =
      std::clamp(NonNegative(agent.radius), kMinAgentSize, crowdSettings.maxAgentRadius);
  const int index = rw_nav_add_agent(crowd, nearest.x, nearest.y, nearest.z, radius,
                                     std::max(NonNegative(agent.height), kMinAgentSize),
                                     NonNegative(agent.acceleration), NonNegative(agent.speed));
  if (index < 0) {
    // Logged once per enabling, as Join clears the flag; the retries would otherwise repeat it
    // every frame.
    if (!agent.reportedFull_) {
      log::Error("navigation: all " + std::to_string(crowdSettings.maxAgents) +
                 " crowd places are taken; the agent on '" + agent.object().name +
                 "' waits until one is free");
      agent.reportedFull_ = true;
    }
    return false;
  }
  agent.crowdIndex_ = index;
  // The object's own position, not the mesh point, or the next Update would take the gap between
  // them for a move by other code and place the agent again.
  agent.writtenPosition_ = position;
  readings[agent.listIndex_] = {};
  ++revision;
  // Needs crowdIndex_ set above, since RequestPath addresses the crowd only for a placed agent.
  if (agent.hasDestination_) RequestPath(agent, agent.destination_);
  return true;
}

// Leaves the destination alone, so a following Place resumes the walk.
void Navigation::State::Unplace(NavMeshAgent& agent) {
  if (!agent.isOnNavMesh()) return;
  if (crowd) rw_nav_remove_agent(crowd, agent.crowdIndex_);
  agent.crowdIndex_ = -1;
  ++revision;
}

// Stores the mesh point nearest to the target, not the target itself. For an agent that is off the
// mesh this only records the wish, and Place asks the crowd later. If no mesh is near the target,
// the old destination stays.
bool Navigation::State::RequestPath(NavMeshAgent& agent, Vector3 target) {
  Vector3 nearest;
  if (!FindNearest(target, kNearMeshExtents, nearest)) return false;
  agent.destination_ = nearest;
  agent.hasDestination_ = true;
  agent.retarget_ = false;
  agent.slidSinceSearch_ = 0;
  ++revision;
  if (agent.isOnNavMesh()) {
    rw_nav_target(crowd, agent.crowdIndex_, nearest.x, nearest.y, nearest.z);
    // Set before the crowd reports it, so that pathPending is true at once and a further
    // SetDestination in the same frame waits instead of restarting the search.
    readings[agent.listIndex_].targetState = kTargetRequesting;
  }
  return true;
}

// One frame: place or re-place the agents, send delayed destinations, gather the settings, step
// the crowd once for everyone, then write the results back. Agents without a place are left out of
// the step.
void Navigation::State::Update(float deltaTime) {
  if (!crowd) return;
  ++revision;
  settingsBuffer.clear();
  std::vector<NavMeshAgent*> placed;
  for (NavMeshAgent* agent : agents) {
    if (!agent->isOnNavMesh()) {
      if (!Place(*agent)) continue;
    } else if (glm::distance(agent->transform().position(), agent->writtenPosition_) >
               kMovedTolerance) {
      // Someone else moved the object: the agent carries on from there.
      Unplace(*agent);
      if (!Place(*agent)) continue;
    }
    // SetDestination left this newer end while a search was running; that search has now finished,
    // so it can be asked for.
    if (agent->retarget_ && !IsSearching(ReadingOf(*agent).targetState)) {
      RequestPath(*agent, agent->destination_);
    }
    placed.push_back(agent);
    // Sent anew each frame, so changes to speed, radius and the other fields take effect at the
    // next step. The order is the one rw_nav_step hands on: index, speed, acceleration, radius,
    // height.
    settingsBuffer.insert(
        settingsBuffer.end(),
        {static_cast<float>(agent->crowdIndex_), MaxSpeedOf(*agent),
         NonNegative(agent->acceleration),
         std::clamp(NonNegative(agent->radius), kMinAgentSize, crowdSettings.maxAgentRadius),
         std::max(NonNegative(agent->height), kMinAgentSize)});
  }
  readingsBuffer.assign(8 * placed.size(), 0.0f);
  rw_nav_step(crowd, std::max(deltaTime, 0.0f), settingsBuffer.data(),
              static_cast<int>(placed.size()), readingsBuffer.data());
  for (std::size_t i = 0; i < placed.size(); ++i) {
    NavMeshAgent& agent = *placed[i];
    const float* r = &readingsBuffer[8 * i];
    AgentReading& reading = readings[agent.listIndex_];
    reading.velocity = {r[3], r[4], r[5]};
    reading.targetState = static_cast<int>(r[6]);
    reading.remaining = r[7];
    // With no time elapsed, as in a paused game, the readings are refreshed but the object is
    // neither moved nor turned.
    if (!(deltaTime > 0)) continue;
    Transform& transform = agent.transform();
    transform.SetPosition({r[0], r[1], r[2]});
    // Read back from the transform rather than taken from the crowd, so rounding in the transform
    // is not mistaken for a move.
    agent.writtenPosition_ = transform.position();
    if (agent.updateRotation) Turn(agent, reading.velocity, deltaTime);
  }
}

void Navigation::State::Turn(NavMeshAgent& agent, Vector3 velocity, float deltaTime) const {
  if (std::hypot(velocity.x, velocity.z) < kTurnMinSpeed) return;
  Transform& transform = agent.transform();
  const Quaternion rotation = transform.rotation();
  const Vector3 forward = rotation * kForward;
  const float current = glm::degrees(std::atan2(forward.x, forward.z));
  const float heading = glm::degrees(std::atan2(velocity.x, velocity.z));
  const float turned =
      MoveTowardsAngle(current, heading, NonNegative(agent.angularSpeed) * deltaTime);
  const float delta = DeltaAngle(current, turned);
  // Only the difference is applied, about the world's up axis, so any tilt the object already has
  // is kept.
  if (delta != 0) transform.SetRotation(AngleAxis(delta, kUp) * rotation);
}

// Both lists must have their new row before Place runs, because it resets the reading at
// listIndex_.
void Navigation::State::Join(NavMeshAgent& agent) {
  agent.navigation_ = this;
  agent.listIndex_ = agents.size();
  agent.hasDestination_ = false;
  agent.retarget_ = false;
  agent.reportedFull_ = false;
  agents.push_back(&agent);
  readings.emplace_back();
  Place(agent);
}

// Removes in constant time by moving the last agent into the gap: when index 1 of four leaves, the
// agent at 3 becomes 1 in both lists. If the leaving agent is itself the last, it is copied onto
// itself and then dropped. List order is therefore not stable.
void Navigation::State::Leave(NavMeshAgent& agent) {
  Unplace(agent);
  NavMeshAgent* moved = agents.back();
  agents[agent.listIndex_] = moved;
  readings[agent.listIndex_] = readings.back();
  moved->listIndex_ = agent.listIndex_;
  agents.pop_back();
  readings.pop_back();
  agent.navigation_ = nullptr;
  agent.hasDestination_ = false;
}

// The service is looked up only here, so an agent enabled before the navigation is installed must
// be enabled again to join it.
void NavMeshAgent::OnEnable() {
  Navigation* navigation = Navigation::Of(scene());
  if (!navigation) {
    log::Error("navigation agent on '" + object().name +
               "': the scene has no navigation, so the agent stays put");
    return;
  }
  navigation->state_->Join(*this);
}

void NavMeshAgent::OnDisable() {
  if (navigation_) navigation_->Leave(*this);
}

// True means the destination was taken or the present one is close enough. The distance is
// measured to the stored end, not to the last target asked for, so small moves add up: two steps
// of 0.2 m the same way keep the path at first and then replace it at 0.4 m.
bool NavMeshAgent::SetDestination(Vector3 target) {
  if (!navigation_) return false;
  if (!isOnNavMesh() || !hasDestination_) return navigation_->RequestPath(*this, target);
  Vector3 nearest;
  if (!navigation_->FindNearest(target, kNearMeshExtents, nearest)) return false;
  if (glm::distance(nearest, destination_) < kRetargetDistance) return true;
  ++navigation_->revision;
  if (IsSearching(navigation_->ReadingOf(*this).targetState)) {
    // A search under way is never restarted; the new end is asked for once it is done.
    destination_ = nearest;
    retarget_ = true;
    return true;
  }
  return navigation_->RequestPath(*this, nearest);
}

Vector3 NavMeshAgent::destination() const {
  return hasDestination_ ? destination_ : transform().position();
}

// Clearing retarget_ matters as well, or the next Update would ask for the abandoned destination
// again.
void NavMeshAgent::ResetPath() {
  if (!navigation_) return;
  if (isOnNavMesh()) rw_nav_reset(navigation_->crowd, crowdIndex_);
  hasDestination_ = false;
  retarget_ = false;
  ++navigation_->revision;
}

// The path length is known only once a search has succeeded; before that, and off the mesh, the
// straight line stands in for it. The result is also 0 without a destination or after a failed
// search, so 0 alone does not prove arrival.
float NavMeshAgent::remainingDistance() const {
  if (!navigation_ || !hasDestination_) return 0;
  if (!isOnNavMesh()) return glm::distance(transform().position(), destination_);
  const AgentReading& reading = navigation_->ReadingOf(*this);
  if (retarget_ || IsSearching(reading.targetState)) {
    return glm::distance(transform().position(), destination_);
  }
  return reading.targetState == kTargetValid ? reading.remaining : 0;
}

// False for an agent that is off the mesh, even if it holds a destination for later.
bool NavMeshAgent::pathPending() const {
  return navigation_ && hasDestination_ && isOnNavMesh() &&
         (retarget_ || IsSearching(navigation_->ReadingOf(*this).targetState));
}

Vector3 NavMeshAgent::velocity() const {
  return navigation_ && isOnNavMesh() ? navigation_->ReadingOf(*this).velocity : Vector3{0, 0, 0};
}

// The agent leaves the crowd first and its object moves before Place, so that the new position is
// the one recorded as written. A destination survives and is searched again from there. With no
// mesh nearby nothing changes.
bool NavMeshAgent::Warp(Vector3 position) {
  if (!navigation_) return false;
  Vector3 nearest;
  if (!navigation_->FindNearest(position, kNearMeshExtents, nearest)) return false;
  navigation_->Unplace(*this);
  transform().SetPosition(nearest);
  navigation_->Place(*this);
  return true;
}

}  // namespace rw
