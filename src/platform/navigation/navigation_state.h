#pragma once

#include <cstdint>
#include <vector>

#include "platform/navigation.h"
#include "platform/navigation/detour_handles.h"

namespace rw {

/// The Detour side of a scene's navigation: the mesh, its query and the crowd, and the
/// agents that take part. The query and crowd point into the mesh, so they are declared
/// after it and go first.
struct Navigation::State {
  explicit State(CrowdSettings settings);
  ~State();

  void SetNavMesh(NavMesh replacement);
  /// After tiles were built again: every agent on the mesh is placed anew where it stands.
  void Replan();
  NavMeshHit SamplePosition(Vector3 point, float radius, int areaMask) const;
  void Update(float deltaTime);

  void Join(NavMeshAgent& agent);
  void Leave(NavMeshAgent& agent);
  bool SetDestination(NavMeshAgent& agent, Vector3 target);
  void ResetPath(NavMeshAgent& agent);
  bool Warp(NavMeshAgent& agent, Vector3 position);
  float RemainingDistance(const NavMeshAgent& agent) const;
  bool PathPending(const NavMeshAgent& agent) const;
  Vector3 VelocityOf(const NavMeshAgent& agent) const;

  CrowdSettings crowdSettings;
  NavMesh mesh;
  nav::DetourQuery query;
  nav::DetourCrowd crowd;
  dtQueryFilter filter;  // every area
  std::vector<NavMeshAgent*> agents;
  /// Changes whenever an agent's path or position may have changed, so cached path
  /// lengths know when to recompute.
  std::uint64_t revision = 1;

 private:
  bool FindNearest(Vector3 point, dtPolyRef& ref, Vector3& nearest) const;
  bool Place(NavMeshAgent& agent);
  void Unplace(NavMeshAgent& agent);
  bool RequestPath(NavMeshAgent& agent, Vector3 target);
  /// Moves the end of a found path to the agent's new destination, if it can get there.
  bool SlidePathEnd(NavMeshAgent& agent);
  dtCrowdAgentParams ParametersOf(const NavMeshAgent& agent) const;
  bool WithinStoppingDistance(const NavMeshAgent& agent) const;
  float PathLength(const dtCrowdAgent& crowdAgent) const;
  void Turn(NavMeshAgent& agent, Vector3 velocity, float deltaTime) const;
};

}  // namespace rw
