/*
 * Moves a scene's agents over a Detour mesh. Navigation forwards to its State, which owns the
 * mesh, a query and a crowd built on it, and a list of borrowed agent pointers. A target enters
 * through SetDestination, which slides the end of the present path or asks the crowd for a new
 * one. Update first brings slots, targets and settings in line with the agents, then steps the
 * crowd, then writes positions and headings back. Query and crowd are either both set or both
 * null, and an agent whose crowdIndex_ is -1 holds no crowd slot until Place finds it one.
 */
#include "platform/navigation.h"

#include <DetourAssert.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "platform/log.h"
#include "platform/navigation/nav_mesh_data.h"
#include "platform/navigation/navigation_state.h"

// The packaged library keeps its checks in every build, while its header offers the hook
// that handles them only to code built without NDEBUG.
void dtAssertFailSetCustom(void (*onFailure)(const char* expression, const char* file, int line));

namespace rw {
namespace {

// Half-size of the box searched for the mesh point under an agent or a destination: the
// player stands on props and jumps, and objects are often placed a little above ground.
constexpr float kNearMeshExtents[3] = {2.0f, 3.0f, 2.0f};
constexpr int kQueryNodes = 2048;
// Corner capacity of the stack buffer in PathLength, 256 * 3 = 768 floats. A result that fills it
// is treated as possibly cut short.
constexpr int kMaxStraightPath = 256;
// A destination that moves less than this in total since the last path search slides
// the path's end along; beyond it the path is searched again, so it never drifts far
// from the shortest one.
constexpr float kSlideBudget = 2.0f;      // metres
// A transform farther than this from the position last written counts as moved from outside;
// smaller differences are left to the crowd.
constexpr float kMovedTolerance = 1e-3f;  // metres
// Below this horizontal speed Turn leaves the rotation alone, since the direction of a nearly zero
// velocity says little.
constexpr float kTurnMinSpeed = 0.1f;     // metres per second
constexpr float kMinAgentSize = 0.01f;    // metres

// Relies on x, y and z lying next to each other. The pointer is good only while the vector lives.
const float* Floats(const Vector3& v) {
  return &v.x;
}
Vector3 ToVector(const float* p) {
  return {p[0], p[1], p[2]};
}
bool IsFinite(Vector3 v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
// NaN and infinity become 0 as well, so an infinite speed means standing still, not unlimited
// speed.
float NonNegative(float value) {
  return std::isfinite(value) ? std::max(value, 0.0f) : 0.0f;
}

// The negated comparison also catches a NaN radius, which then falls back to the default like zero
// or a negative one.
CrowdSettings Sanitized(CrowdSettings settings) {
  settings.maxAgents = std::max(settings.maxAgents, 1);
  if (!(settings.maxAgentRadius > 0)) settings.maxAgentRadius = CrowdSettings{}.maxAgentRadius;
  return settings;
}

// True from the request until the search ends. Until then the agent has no finished path whose end
// could be slid.
bool IsSearching(const dtCrowdAgent& agent) {
  return agent.targetState == DT_CROWDAGENT_TARGET_REQUESTING ||
         agent.targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
         agent.targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}

/// Keeps the polygon whose nearest point is closest to a centre, by true distance.
class NearestPolygon final : public dtPolyQuery {
 public:
  // Keeps the pointer, not a copy, so the centre must outlive the search.
  NearestPolygon(const dtNavMeshQuery& query, const float* center)
      : query_(query), center_(center) {}

  // Detour hands over the polygons near the search box in batches, so the best result is kept in
  // members across calls. On equal distance the first polygon stays.
  void process(const dtMeshTile*, dtPoly**, dtPolyRef* refs, int count) override {
    for (int i = 0; i < count; ++i) {
      float point[3];
      if (dtStatusFailed(query_.closestPointOnPoly(refs[i], center_, point, nullptr))) continue;
      const float distanceSquared = dtVdistSqr(point, center_);
      if (distanceSquared < bestDistanceSquared) {
        bestDistanceSquared = distanceSquared;
        dtVcopy(best, point);
        found = true;
      }
    }
  }

  bool found = false;
  float best[3] = {0, 0, 0};
  float bestDistanceSquared = INFINITY;

 private:
  const dtNavMeshQuery& query_;
  const float* center_;
};

/// The packaged crowd library checks its path buffer one place too strictly: a path that
/// fills the buffer exactly is copied safely, yet would abort the game. Every other failed
/// check still stops it.
void OnDetourAssertFailed(const char* expression, const char* file, int line) {
  // The match is on the text of the check, so it holds only while the library words it this way;
  // returning lets the library carry on.
  if (std::strcmp(expression, "npath < m_maxPath") == 0) return;
  log::Error(std::string("navigation library check failed: ") + expression + " (" + file + ":" +
             std::to_string(line) + ")");
  std::abort();
}

/// Sets the crowd's avoidance to a quality that keeps hundreds of agents cheap.
void ConfigureAvoidance(dtCrowd& crowd) {
  // Slot 0 is the one ParametersOf selects for the agents, and starting from its current values
  // keeps the fields not set here. With 5 divisions, 2 rings and a single pass the sampler tries
  // roughly 5 * 2 = 10 velocities around the desired one.
  dtObstacleAvoidanceParams params = *crowd.getObstacleAvoidanceParams(0);
  params.velBias = 0.5f;
  params.adaptiveDivs = 5;
  params.adaptiveRings = 2;
  params.adaptiveDepth = 1;
  crowd.setObstacleAvoidanceParams(0, &params);
}

}  // namespace

Navigation::Navigation(Scene& scene, CrowdSettings crowd)
    : scene_(scene), state_(std::make_unique<State>(Sanitized(crowd))) {}

// Defaulted here because the unique_ptr can delete State only where its definition is known.
Navigation::~Navigation() = default;

const NavMesh& Navigation::navMesh() const {
  return state_->mesh;
}
const CrowdSettings& Navigation::crowdSettings() const {
  return state_->crowdSettings;
}
void Navigation::SetNavMesh(NavMesh mesh) {
  state_->SetNavMesh(std::move(mesh));
}

// Agents are replanned even when an error comes back, so none keeps a path from before the call.
std::string Navigation::RebuildArea(const NavGeometry& geometry, Vector3 low, Vector3 high) {
  std::string error = NavMeshBuild::RebuildArea(state_->mesh, geometry, low, high);
  state_->Replan();
  return error;
}

// When the build yields no mesh, the one in use stays and the agents walk on.
std::string Navigation::BuildNavMesh(const NavGeometry& geometry, const NavMeshSettings& settings) {
  NavMeshBuild build = NavMeshBuild::From(geometry, settings);
  if (build.mesh) SetNavMesh(std::move(*build.mesh));
  return build.error;
}
void Navigation::Animate() {
  Update(scene_.time().deltaTime);
}
void Navigation::Update(float deltaTime) {
  state_->Update(deltaTime);
}

NavMeshHit Navigation::SamplePosition(Vector3 point, float radius, int areaMask) const {
  return state_->SamplePosition(point, radius, areaMask);
}

Navigation* Navigation::Of(const Scene& scene) {
  return scene.FindSystem<Navigation>();
}

// Calling it again returns the system already there, so several components can each ask for it.
Navigation& Navigation::Install(Scene& scene) {
  if (Navigation* navigation = Of(scene)) return *navigation;
  return scene.AddSystem<Navigation>(scene);
}

int Navigation::placedAgentCount() const {
  return static_cast<int>(std::count_if(state_->agents.begin(), state_->agents.end(),
                                        [](const NavMeshAgent* a) { return a->isOnNavMesh(); }));
}

// The hook is global to the library. Every State installs the same function, so the order in which
// they are created does not matter.
Navigation::State::State(CrowdSettings settings) : crowdSettings(settings) {
  dtAssertFailSetCustom(OnDetourAssertFailed);
}

// Agents can outlive the navigation, so each one is detached here. Their slots need no removal, as
// the crowd goes too.
Navigation::State::~State() {
  for (NavMeshAgent* agent : agents) {
    agent->navigation_ = nullptr;
    agent->crowdIndex_ = -1;
  }
}

// Crowd and query point into the old mesh, so they go before it is replaced. Agents stay in the
// list with their destinations; an empty replacement leaves them unplaced and makes Update return
// at once.
void Navigation::State::SetNavMesh(NavMesh replacement) {
  for (NavMeshAgent* agent : agents) agent->crowdIndex_ = -1;
  crowd.reset();
  query.reset();
  mesh = std::move(replacement);
  ++revision;
  dtNavMesh* detourMesh = mesh.data_ ? mesh.data_->mesh.get() : nullptr;
  if (!detourMesh) return;

  // Built in locals and handed over only when both are ready, so a failure halfway leaves neither
  // set.
  nav::DetourQuery newQuery(dtAllocNavMeshQuery());
  nav::DetourCrowd newCrowd(dtAllocCrowd());
  if (!newQuery || dtStatusFailed(newQuery->init(detourMesh, kQueryNodes)) || !newCrowd ||
      !newCrowd->init(crowdSettings.maxAgents, crowdSettings.maxAgentRadius, detourMesh)) {
    log::Error("navigation: out of memory setting up the crowd; agents stay where they are");
    return;
  }
  ConfigureAvoidance(*newCrowd);
  query = std::move(newQuery);
  crowd = std::move(newCrowd);
  // Place also requests a path again for each agent that still has a destination.
  for (NavMeshAgent* agent : agents) Place(*agent);
}

void Navigation::State::Replan() {
  // Paths through the old tiles name polygons that are gone; a fresh place on the mesh
  // searches them again.
  for (NavMeshAgent* agent : agents) {
    if (!agent->isOnNavMesh()) continue;
    // The destination survives Unplace. An agent with no ground near it any more stays without a
    // slot, and Update tries again.
    Unplace(*agent);
    Place(*agent);
  }
}

NavMeshHit Navigation::State::SamplePosition(Vector3 point, float radius, int areaMask) const {
  NavMeshHit result;
  result.position = point;
  // Written as a negation so that a NaN radius is refused too. A refused or missed search returns
  // the given point itself.
  if (!query || !IsFinite(point) || !(radius >= 0) || !std::isfinite(radius)) {
    return result;
  }
  dtQueryFilter areas;
  // Detour's polygon flags are 16 bits wide, so only the low half of the mask counts; -1 becomes
  // 0xffff and matches every flag.
  areas.setIncludeFlags(static_cast<unsigned short>(areaMask & 0xffff));
  const float extents[3] = {radius, radius, radius};
  NearestPolygon nearest(*query, Floats(point));
  query->queryPolygons(Floats(point), extents, &areas, &nearest);
  // The box reaches farther at its corners than the radius. With radius 2, a point 1.5 m away on
  // both x and z is inside the box, but 4.5 > 4 makes it a miss.
  if (!nearest.found || nearest.bestDistanceSquared > radius * radius) return result;
  result.hit = true;
  result.position = ToVector(nearest.best);
  result.distance = std::sqrt(nearest.bestDistanceSquared);
  return result;
}

void Navigation::State::Update(float deltaTime) {
  if (!crowd) return;
  ++revision;
  for (NavMeshAgent* agent : agents) {
    if (!agent->isOnNavMesh()) {
      // An agent placed in this pass goes on below and takes part in the same crowd step.
      if (!Place(*agent)) continue;
    } else if (glm::distance(agent->transform().position(), agent->writtenPosition_) >
               kMovedTolerance) {
      // Someone else moved the object: the agent carries on from there.
      Unplace(*agent);
      if (!Place(*agent)) continue;
    }
    // SetDestination only noted a target that changed during a search. Now that the search is
    // over, the path's end is slid there, or a new search starts if it cannot be.
    if (agent->retarget_ && !IsSearching(*crowd->getAgent(agent->crowdIndex_))) {
      agent->retarget_ = false;
      if (!SlidePathEnd(*agent)) RequestPath(*agent, agent->destination_);
    }
    // Sent on every update, so a change to a field such as speed or isStopped takes effect at the
    // next step.
    const dtCrowdAgentParams params = ParametersOf(*agent);
    crowd->updateAgentParameters(agent->crowdIndex_, &params);
  }
  // With a zero, negative or NaN step, placement and settings are still brought up to date, but
  // nobody moves.
  if (!(deltaTime > 0)) return;
  crowd->update(deltaTime, nullptr);
  for (NavMeshAgent* agent : agents) {
    if (!agent->isOnNavMesh()) continue;
    const dtCrowdAgent& crowdAgent = *crowd->getAgent(agent->crowdIndex_);
    Transform& transform = agent->transform();
    transform.SetPosition(ToVector(crowdAgent.npos));
    // Read back instead of copied from npos, because setting a world position under a parent can
    // round it, and the next Update compares with what the transform reports.
    agent->writtenPosition_ = transform.position();
    if (agent->updateRotation) Turn(*agent, ToVector(crowdAgent.vel), deltaTime);
  }
}

// Turns about the up axis only, by at most angularSpeed * deltaTime: 120 degrees per second over
// 0.05 s allows 6 degrees.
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
  // The turn is multiplied in front of the present rotation, so any tilt the object has is kept.
  if (delta != 0) transform.SetRotation(AngleAxis(delta, kUp) * rotation);
}

dtCrowdAgentParams Navigation::State::ParametersOf(const NavMeshAgent& agent) const {
  dtCrowdAgentParams params{};
  params.radius =
      std::clamp(NonNegative(agent.radius), kMinAgentSize, crowdSettings.maxAgentRadius);
  params.height = std::max(NonNegative(agent.height), kMinAgentSize);
  params.maxAcceleration = NonNegative(agent.acceleration);
  // A top speed of zero brakes the agent but leaves its path in place, so it resumes once the
  // condition ends.
  params.maxSpeed =
      agent.isStopped || WithinStoppingDistance(agent) ? 0.0f : NonNegative(agent.speed);
  // Both ranges grow with the body: a radius of 0.5 m gives 4 m for neighbours and 15 m for path
  // shortening.
  params.collisionQueryRange = params.radius * 8.0f;
  params.pathOptimizationRange = params.radius * 30.0f;
  params.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OBSTACLE_AVOIDANCE |
                       DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;
  params.obstacleAvoidanceType = 0;
  params.queryFilterType = 0;
  return params;
}

// Measures along the path, so a goal 1 m away behind a wall but 10 m to walk is not within a
// stopping distance of 2 m.
bool Navigation::State::WithinStoppingDistance(const NavMeshAgent& agent) const {
  // An agent being placed (warped, or joining the mesh) has no crowd slot yet.
  if (!(agent.stoppingDistance > 0) || !agent.hasDestination_ || agent.crowdIndex_ < 0) {
    return false;
  }
  const dtCrowdAgent& crowdAgent = *crowd->getAgent(agent.crowdIndex_);
  // A path that stops short of the goal is searched on near its end, never braked for.
  return crowdAgent.targetState == DT_CROWDAGENT_TARGET_VALID &&
         crowdAgent.corridor.getLastPoly() == crowdAgent.targetRef &&
         PathLength(crowdAgent) <= agent.stoppingDistance;
}

// Sets nearest only on success. The search can succeed with no polygon in the box, which shows as
// a ref of 0, hence the second test.
bool Navigation::State::FindNearest(Vector3 point, dtPolyRef& ref, Vector3& nearest) const {
  if (!query || !IsFinite(point)) return false;
  ref = 0;
  float onMesh[3];
  if (dtStatusFailed(
          query->findNearestPoly(Floats(point), kNearMeshExtents, &filter, &ref, onMesh)) ||
      ref == 0) {
    return false;
  }
  nearest = ToVector(onMesh);
  return true;
}

// The agent must not hold a slot already, or the old one would stay taken. Fails without a crowd,
// with no mesh near the object, or when the crowd is full.
bool Navigation::State::Place(NavMeshAgent& agent) {
  if (!crowd) return false;
  dtPolyRef ref;
  Vector3 nearest;
  const Vector3 position = agent.transform().position();
  if (!FindNearest(position, ref, nearest)) return false;
  const dtCrowdAgentParams params = ParametersOf(agent);
  const int index = crowd->addAgent(Floats(nearest), &params);
  if (index < 0) {
    // Update retries on every pass, so the flag limits the message to one per Join.
    if (!agent.reportedFull_) {
      log::Error("navigation: all " + std::to_string(crowdSettings.maxAgents) +
                 " crowd places are taken; the agent on '" + agent.object().name +
                 "' waits until one is free");
      agent.reportedFull_ = true;
    }
    return false;
  }
  agent.crowdIndex_ = index;
  // Stores where the object stands, not the mesh point. Otherwise an object placed 1 m above
  // ground would look moved from outside at the next Update.
  agent.writtenPosition_ = position;
  ++revision;
  if (agent.hasDestination_) RequestPath(agent, agent.destination_);
  return true;
}

// Keeps the destination, which is what lets a later Place pick the path up again.
void Navigation::State::Unplace(NavMeshAgent& agent) {
  if (!agent.isOnNavMesh()) return;
  if (crowd) crowd->removeAgent(agent.crowdIndex_);
  agent.crowdIndex_ = -1;
  ++revision;
}

// Stores the target snapped to the mesh and starts a fresh slide budget. On failure the agent is
// unchanged; without a slot the destination waits for Place to request it.
bool Navigation::State::RequestPath(NavMeshAgent& agent, Vector3 target) {
  dtPolyRef ref;
  Vector3 nearest;
  if (!FindNearest(target, ref, nearest)) return false;
  agent.destination_ = nearest;
  agent.hasDestination_ = true;
  agent.slidSinceSearch_ = 0;
  agent.retarget_ = false;
  ++revision;
  if (agent.isOnNavMesh()) crowd->requestMoveTarget(agent.crowdIndex_, ref, Floats(nearest));
  return true;
}

// Expects a placed agent whose destination_ already holds the new goal. After false the caller has
// to request a path, since the corridor's end may have moved part of the way.
bool Navigation::State::SlidePathEnd(NavMeshAgent& agent) {
  dtCrowdAgent& crowdAgent = *crowd->getEditableAgent(agent.crowdIndex_);
  if (crowdAgent.targetState != DT_CROWDAGENT_TARGET_VALID) return false;
  const float* destination = Floats(agent.destination_);
  if (crowdAgent.corridor.getLastPoly() != crowdAgent.targetRef) {
    // The path stops short, too long to hold or cut off from the goal; the crowd searches
    // on from near its end, so only the goal moves.
    dtPolyRef ref;
    Vector3 nearest;
    if (!FindNearest(agent.destination_, ref, nearest)) return false;
    crowdAgent.targetRef = ref;
    dtVcopy(crowdAgent.targetPos, destination);
    return true;
  }
  // The end moves along the surface and can be stopped by an edge, so it must arrive within 0.1 mm
  // (1e-4 squared is 1e-8) to count.
  if (!crowdAgent.corridor.moveTargetPosition(destination, query.get(), &filter) ||
      dtVdistSqr(crowdAgent.corridor.getTarget(), destination) > 1e-8f) {
    return false;
  }
  // Sliding may have carried the end into another polygon. The two refs must agree, because a
  // difference is read as a path that stops short of its goal.
  crowdAgent.targetRef = crowdAgent.corridor.getLastPoly();
  dtVcopy(crowdAgent.targetPos, destination);
  return true;
}

// False means no mesh near the target, and the previous destination stays in force.
bool Navigation::State::SetDestination(NavMeshAgent& agent, Vector3 target) {
  if (!agent.isOnNavMesh() || !agent.hasDestination_) return RequestPath(agent, target);
  dtPolyRef ref;
  Vector3 nearest;
  if (!FindNearest(target, ref, nearest)) return false;
  // A destination that creeps along (a chased player) moves the path's end instead of
  // searching again every frame, and never restarts a search that is under way.
  const float moved = glm::distance(nearest, agent.destination_);
  // With steps of 0.5 m, four add up to 2.0 and still slide; the fifth makes 2.5 and searches,
  // which sets the sum back to zero.
  if (agent.slidSinceSearch_ + moved > kSlideBudget) return RequestPath(agent, nearest);
  agent.destination_ = nearest;
  agent.slidSinceSearch_ += moved;
  ++revision;
  if (IsSearching(*crowd->getAgent(agent.crowdIndex_))) {
    agent.retarget_ = true;
    return true;
  }
  if (!SlidePathEnd(agent)) RequestPath(agent, nearest);
  return true;
}

// The agent keeps its slot. destination_ holds its old value, so hasDestination_ must be checked
// before it is read.
void Navigation::State::ResetPath(NavMeshAgent& agent) {
  if (agent.isOnNavMesh()) crowd->resetMoveTarget(agent.crowdIndex_);
  agent.hasDestination_ = false;
  agent.retarget_ = false;
  ++revision;
}

// The target is looked up before anything changes, so a failed warp leaves the agent as it was.
// Place reads the transform, so the position must be set first. True means the object moved; if no
// slot was free, Update keeps trying.
bool Navigation::State::Warp(NavMeshAgent& agent, Vector3 position) {
  dtPolyRef ref;
  Vector3 nearest;
  if (!FindNearest(position, ref, nearest)) return false;
  Unplace(agent);
  agent.transform().SetPosition(nearest);
  Place(agent);
  return true;
}

// Cheapest source first: the corners the crowd already holds, then a full corner search, then the
// straight distance if that search fails.
float Navigation::State::PathLength(const dtCrowdAgent& crowdAgent) const {
  const dtPathCorridor& corridor = crowdAgent.corridor;
  const float* end = corridor.getTarget();
  const int corners = crowdAgent.ncorners;
  if (corners == 0) return dtVdist(crowdAgent.npos, end);
  // The crowd keeps the next few corners; when they reach the end they are the path.
  const float* last = &crowdAgent.cornerVerts[3 * (corners - 1)];
  // The end flag alone is not enough: corners date from the last crowd step, and the path's end
  // may have slid since.
  if ((crowdAgent.cornerFlags[corners - 1] & DT_STRAIGHTPATH_END) &&
      dtVdistSqr(last, end) < 1e-8f) {
    // From (0, 0) by way of (3, 0) to (3, 4) this adds 3 + 4 = 7.
    float length = dtVdist(crowdAgent.npos, crowdAgent.cornerVerts);
    for (int i = 1; i < corners; ++i) {
      length += dtVdist(&crowdAgent.cornerVerts[3 * (i - 1)], &crowdAgent.cornerVerts[3 * i]);
    }
    return length;
  }
  float points[kMaxStraightPath * 3];
  int count = 0;
  if (dtStatusFailed(query->findStraightPath(crowdAgent.npos, end, corridor.getPath(),
                                             corridor.getPathCount(), points, nullptr, nullptr,
                                             &count, kMaxStraightPath)) ||
      count == 0) {
    return dtVdist(crowdAgent.npos, end);
  }
  float length = dtVdist(crowdAgent.npos, points);
  for (int i = 1; i < count; ++i) length += dtVdist(&points[3 * (i - 1)], &points[3 * i]);
  // A path longer than the buffer goes the rest of the way in a straight line at least.
  if (count == kMaxStraightPath) length += dtVdist(&points[3 * (count - 1)], end);
  return length;
}

// While a search is pending this is the straight distance, which can be shorter than the walk. It
// is also 0 when a search ended without a valid path, so 0 alone does not prove arrival.
float Navigation::State::RemainingDistance(const NavMeshAgent& agent) const {
  if (!agent.hasDestination_) return 0;
  if (!agent.isOnNavMesh()) return glm::distance(agent.transform().position(), agent.destination_);
  const dtCrowdAgent& crowdAgent = *crowd->getAgent(agent.crowdIndex_);
  if (agent.retarget_ || IsSearching(crowdAgent)) {
    return glm::distance(ToVector(crowdAgent.npos), agent.destination_);
  }
  if (crowdAgent.targetState != DT_CROWDAGENT_TARGET_VALID) return 0;
  return PathLength(crowdAgent);
}

// A noted but unhandled target counts as pending, since the path at hand still leads to the older
// one.
bool Navigation::State::PathPending(const NavMeshAgent& agent) const {
  return agent.hasDestination_ && agent.isOnNavMesh() &&
         (agent.retarget_ || IsSearching(*crowd->getAgent(agent.crowdIndex_)));
}

Vector3 Navigation::State::VelocityOf(const NavMeshAgent& agent) const {
  if (!agent.isOnNavMesh()) return {0, 0, 0};
  return ToVector(crowd->getAgent(agent.crowdIndex_)->vel);
}

void Navigation::State::Join(NavMeshAgent& agent) {
  agent.navigation_ = this;
  // Taken before the push, so it is the agent's own position in the list; Leave depends on it.
  agent.listIndex_ = agents.size();
  agent.hasDestination_ = false;
  agent.retarget_ = false;
  agent.reportedFull_ = false;
  agents.push_back(&agent);
  Place(agent);
}

// The last agent fills the gap, so removal takes constant time but changes the order: A leaving A,
// B, C gives C, B. If the agent is itself the last, it is written over itself and popped. Must not
// run while the list is being walked.
void Navigation::State::Leave(NavMeshAgent& agent) {
  Unplace(agent);
  NavMeshAgent* moved = agents.back();
  agents[agent.listIndex_] = moved;
  moved->listIndex_ = agent.listIndex_;
  agents.pop_back();
  agent.navigation_ = nullptr;
  agent.hasDestination_ = false;
}

}  // namespace rw
