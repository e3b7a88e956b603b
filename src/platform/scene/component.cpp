/*
 * Forwards a component's calls to its object, scene and scheduler, so apart from the enabled
 * switch they need a component already attached to an object.
 */
#include "platform/scene.h"

namespace rw {

EnabledSwitch& EnabledSwitch::operator=(bool on) {
  if (on_ == on) return *this;
  on_ = on;
  // Before attachment there is no scene to tell, so only the flag changes.
  if (owner_->object_) owner_->scene().Refresh(*owner_);
  return *this;
}

Transform& Component::transform() const {
  return object_->transform;
}

Scene& Component::scene() const {
  return object_->scene();
}

ObjectId Component::OwnerObjectId() const {
  return object_->id();
}

RoutineHandle Component::StartRoutine(Routine routine) {
  // Tied to the object's id, not to this component.
  return scene().scheduler().Start(std::move(routine), object_->id());
}

void Component::StopRoutine(RoutineHandle handle) {
  scene().scheduler().Stop(handle);
}

void Component::CancelRepeating(std::string_view name) {
  scene().scheduler().CancelRepeating(this, name);
}

bool Component::IsRepeating(std::string_view name) const {
  return object_->scene().scheduler().IsRepeating(this, name);
}

}  // namespace rw
