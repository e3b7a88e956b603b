/*
 * Binds text names to the members of the navigation settings and components, and registers the two
 * components under theirs. The strings are independent of the C++ names, so a member can be
 * renamed without changing what outside data calls it.
 */
#include "platform/navigation.h"
#include "platform/schema.h"

namespace rw {

void NavMeshSettings::Describe(Schema<NavMeshSettings>& s) {
  s.Field("agentRadius", &NavMeshSettings::agentRadius);
  s.Field("agentHeight", &NavMeshSettings::agentHeight);
  s.Field("stepHeight", &NavMeshSettings::stepHeight);
  s.Field("maxSlope", &NavMeshSettings::maxSlope);
  s.Field("voxelSize", &NavMeshSettings::voxelSize);
  s.Field("tileSize", &NavMeshSettings::tileSize);
  s.Field("minRegionArea", &NavMeshSettings::minRegionArea);
}

// The destination is not bound, so it has to be set through code.
void NavMeshAgent::Describe(Schema<NavMeshAgent>& s) {
  s.Field("speed", &NavMeshAgent::speed);
  s.Field("angularSpeed", &NavMeshAgent::angularSpeed);
  s.Field("acceleration", &NavMeshAgent::acceleration);
  s.Field("stoppingDistance", &NavMeshAgent::stoppingDistance);
  s.Field("radius", &NavMeshAgent::radius);
  s.Field("height", &NavMeshAgent::height);
  s.Field("updateRotation", &NavMeshAgent::updateRotation);
  s.Field("isStopped", &NavMeshAgent::isStopped);
  s.Method("ResetPath", &NavMeshAgent::ResetPath);
}

void NavMeshSurface::Describe(Schema<NavMeshSurface>& s) {
  s.Field("settings", &NavMeshSurface::settings);
}

// Has to run before either name is looked up in this registry.
void RegisterNavigationComponents(ComponentRegistry& registry) {
  registry.Add<NavMeshAgent>("NavMeshAgent");
  registry.Add<NavMeshSurface>("NavMeshSurface");
}

}  // namespace rw
