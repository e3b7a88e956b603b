/*
 * Passes an agent's requests on to the navigation state it works with. Without one, requests do
 * nothing and return false, and distance and velocity read as zero, so callers need no check
 * first.
 */
#include "platform/log.h"
#include "platform/navigation.h"
#include "platform/navigation/navigation_state.h"

namespace rw {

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

bool NavMeshAgent::SetDestination(Vector3 target) {
  return navigation_ && navigation_->SetDestination(*this, target);
}

Vector3 NavMeshAgent::destination() const {
  // Without a destination the agent's own position is returned, so it looks as if it had arrived.
  return hasDestination_ ? destination_ : transform().position();
}

void NavMeshAgent::ResetPath() {
  if (navigation_) navigation_->ResetPath(*this);
}

float NavMeshAgent::remainingDistance() const {
  if (!navigation_) return 0;
  // The distance is worked out at most once per revision of the navigation state; later reads at
  // the same revision return the cached value.
  if (cachedAt_ != navigation_->revision) {
    cachedRemaining_ = navigation_->RemainingDistance(*this);
    cachedAt_ = navigation_->revision;
  }
  return cachedRemaining_;
}

bool NavMeshAgent::pathPending() const {
  return navigation_ && navigation_->PathPending(*this);
}

Vector3 NavMeshAgent::velocity() const {
  return navigation_ ? navigation_->VelocityOf(*this) : Vector3{0, 0, 0};
}

bool NavMeshAgent::Warp(Vector3 position) {
  return navigation_ && navigation_->Warp(*this, position);
}

}  // namespace rw
