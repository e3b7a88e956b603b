/*
 * Holds the parts of an object that change its standing in the scene: each setter updates its own
 * field, then has the scene bring its tag index or the callbacks into line.
 */
#include <algorithm>

#include "platform/scene.h"

namespace rw {

SceneObject::SceneObject(Scene& scene, ObjectId id, std::uint64_t creationOrder, std::string name)
    : name(std::move(name)),
      transform(*this),
      scene_(&scene),
      id_(id),
      creationOrder_(creationOrder) {}

SceneObject::~SceneObject() {
  // Children before parents, as the scene takes trees down.
  while (!outOfSceneMembers_.empty()) outOfSceneMembers_.pop_back();
}

void SceneObject::SetTag(std::string_view tag) {
  if (tag_ == tag) return;
  // Must precede the assignment, as the scene finds the old list through tag_.
  scene_->UnindexTag(*this);
  tag_ = tag;
  scene_->IndexTag(*this);
}

void SceneObject::SetLayer(int layer) {
  layer_ = std::clamp(layer, 0, kLayerCount - 1);
}

void SceneObject::SetActive(bool active) {
  if (activeSelf_ == active || removed_) return;
  activeSelf_ = active;
  scene_->RefreshActivation(*this);
}

Component& SceneObject::Attach(std::unique_ptr<Component> component, std::uint8_t ticks) {
  // Taken before the pointer is moved into components_. Storing and registering come before
  // Refresh, whose OnCreate may already look for the component.
  Component& added = *component;
  added.object_ = this;
  added.ticks_ = ticks;
  if (ticks & kHandlesTriggers) handlesTriggers_ = true;
  components_.push_back(std::move(component));
  scene_->Register(added);
  scene_->Refresh(added);
  return added;
}

}  // namespace rw
