#include "platform/scene.h"

#include <algorithm>

namespace rw {
namespace {

constexpr double kTimeTolerance = 1e-7;

}  // namespace

Scene::Scene(std::uint64_t seed) : random_(seed), scheduler_(time_, *this) {}

Scene::~Scene() {
  // Components get their OnDisable and OnRemove, and systems let go of their objects,
  // while everything they might touch still exists.
  std::vector<SceneObject*> everything;
  for (SceneObject* root : RootObjects()) CollectTree(*root, everything);
  TakeDown(everything);
  Release(everything);
}

SceneObject& Scene::CreateObject(std::string name, Transform* parent) {
  return NewObject(std::move(name), parent, true);
}

SceneObject& Scene::CreateDormantObject(std::string name, Transform* parent) {
  return NewObject(std::move(name), parent, false);
}

SceneObject& Scene::NewObject(std::string name, Transform* parent, bool awake) {
  std::uint32_t index;
  if (!freeSlots_.empty()) {
    index = freeSlots_.back();
    freeSlots_.pop_back();
  } else {
    index = static_cast<std::uint32_t>(slots_.size());
    slots_.emplace_back();
  }
  Slot& slot = slots_[index];
  slot.object.reset(new SceneObject(*this, ObjectId{index, slot.generation}, nextCreationOrder_++,
                                    std::move(name)));
  SceneObject& object = *slot.object;
  ++liveObjects_;
  if (parent) {
    SceneObject& parentObject = parent->object();
    object.transform.parent_ = &parentObject;
    parentObject.transform.children_.push_back(&object);
    object.activeInHierarchy_ = parentObject.activeInHierarchy_;
    object.awake_ = awake && parentObject.awake_;
  } else {
    object.awake_ = awake;
  }
  IndexTag(object);
  return object;
}

void Scene::CollectTree(SceneObject& root, std::vector<SceneObject*>& out) const {
  out.push_back(&root);
  for (SceneObject* child : root.transform.children_) CollectTree(*child, out);
}

void Scene::Awaken(SceneObject& root) {
  std::vector<SceneObject*> tree;
  CollectTree(root, tree);
  std::vector<ObjectId> ids;
  for (SceneObject* object : tree) {
    object->awake_ = true;
    ids.push_back(object->id());
  }
  for (ObjectId id : ids) {
    if (SceneObject* object = Resolve(id)) RefreshTree(*object);
  }
}

void Scene::RefreshTree(SceneObject& object) {
  // Callbacks may add components; indices stay valid where pointers would not.
  for (std::size_t i = 0; i < object.components_.size(); ++i) Refresh(*object.components_[i]);
}

void Scene::Register(Component& component) {
  if (component.ticks_ & kTicksFrame) frameTicks_.push_back(&component);
  if (component.ticks_ & kTicksPhysics) physicsTicks_.push_back(&component);
  if (component.ticks_ & kTicksLate) lateTicks_.push_back(&component);
}

void Scene::Refresh(Component& component) {
  SceneObject& object = *component.object_;
  auto standing = [&] { return object.awake_ && object.activeInHierarchy_ && !object.removed_; };
  if (standing() && !component.created_) {
    component.created_ = true;
    component.OnCreate();
  }
  bool live = standing() && component.enabled.on_;
  if (live && !component.live_) {
    component.live_ = true;
    if (!component.started_ && !component.awaitingFirstFrame_) {
      component.awaitingFirstFrame_ = true;
      firstFrames_.push_back(&component);
    }
    component.OnEnable();
  } else if (!live && component.live_) {
    component.live_ = false;
    component.OnDisable();
  }
}

void Scene::RefreshActivation(SceneObject& root) {
  // Settle the flags of the whole tree first, so callbacks see a consistent hierarchy.
  // Callbacks may switch more objects; each depth keeps a list of its own from call to
  // call, so showing and hiding UI on every touch allocates nothing.
  if (activationDepth_ == activationLists_.size()) activationLists_.emplace_back();
  const std::size_t depth = activationDepth_++;
  std::vector<ObjectId> changed = std::move(activationLists_[depth]);
  changed.clear();
  auto settle = [&](auto& self, SceneObject& object) -> void {
    SceneObject* parent = object.transform.parent_;
    bool active = object.activeSelf_ && (!parent || parent->activeInHierarchy_);
    if (active == object.activeInHierarchy_) return;
    object.activeInHierarchy_ = active;
    if (!active) ++object.activationEpoch_;
    changed.push_back(object.id());
    for (SceneObject* child : object.transform.children_) self(self, *child);
  };
  settle(settle, root);
  for (ObjectId id : changed) {
    if (SceneObject* object = Resolve(id)) RefreshTree(*object);
  }
  activationLists_[depth] = std::move(changed);
  --activationDepth_;
}

void Scene::IndexTag(SceneObject& object) {
  auto& list = tags_[object.tag_];
  auto at = std::upper_bound(
      list.begin(), list.end(), object.creationOrder_,
      [](std::uint64_t order, const SceneObject* other) { return order < other->creationOrder_; });
  list.insert(at, &object);
}

void Scene::UnindexTag(SceneObject& object) {
  auto found = tags_.find(object.tag_);
  if (found != tags_.end()) std::erase(found->second, &object);
}

SceneObject* Scene::Resolve(ObjectId id) const {
  if (id.index >= slots_.size()) return nullptr;
  const Slot& slot = slots_[id.index];
  if (slot.generation != id.generation || !slot.object || slot.object->removed_) return nullptr;
  return slot.object.get();
}

bool Scene::IsAlive(ObjectId id) const {
  return Resolve(id) != nullptr;
}

bool Scene::IsActive(ObjectId id) const {
  const SceneObject* object = Resolve(id);
  return object && object->activeInHierarchy_;
}

std::uint32_t Scene::ActivationEpoch(ObjectId id) const {
  SceneObject* object = Resolve(id);
  return object ? object->activationEpoch_ : 0;
}

SceneObject* Scene::FindWithTag(std::string_view tag) const {
  auto found = tags_.find(tag);
  if (found == tags_.end()) return nullptr;
  for (SceneObject* object : found->second) {
    if (object->activeInHierarchy_ && !object->removed_) return object;
  }
  return nullptr;
}

std::vector<SceneObject*> Scene::FindAllWithTag(std::string_view tag) const {
  std::vector<SceneObject*> result;
  FindAllWithTag(tag, result);
  return result;
}

void Scene::FindAllWithTag(std::string_view tag, std::vector<SceneObject*>& result) const {
  result.clear();
  auto found = tags_.find(tag);
  if (found == tags_.end()) return;
  for (SceneObject* object : found->second) {
    if (object->activeInHierarchy_ && !object->removed_) result.push_back(object);
  }
}

std::vector<SceneObject*> Scene::RootObjects() const {
  std::vector<SceneObject*> roots;
  for (const Slot& slot : slots_) {
    if (slot.object && !slot.object->removed_ && !slot.object->transform.parent_) {
      roots.push_back(slot.object.get());
    }
  }
  std::sort(roots.begin(), roots.end(), [](const SceneObject* a, const SceneObject* b) {
    return a->creationOrder_ < b->creationOrder_;
  });
  return roots;
}

SceneObject* Scene::Find(std::string_view path) const {
  std::size_t slash = path.find('/');
  std::string_view rootName = path.substr(0, slash);
  for (SceneObject* root : RootObjects()) {
    if (root->name != rootName) continue;
    if (slash == std::string_view::npos) return root;
    if (Transform* found = root->transform.Find(path.substr(slash + 1))) return &found->object();
  }
  return nullptr;
}

void Scene::Remove(SceneObject& object, float delay) {
  if (object.removed_) return;
  if (delay > 0) {
    delayedRemovals_.push_back({object.id(), time_.time + delay});
    return;
  }
  object.removing_ = true;
  removals_.push_back(object.id());
}

void Scene::KeepAcrossScenes(SceneObject& object) {
  object.transform.root().object().kept_ = true;
}

void Scene::RemoveAllNotKept() {
  for (SceneObject* root : RootObjects()) {
    if (!root->kept_) Remove(*root);
  }
}

void Scene::RunTicks(std::vector<Component*>& list, void (Component::*tick)()) {
  const std::size_t count = list.size();
  for (std::size_t i = 0; i < count; ++i) {
    Component* component = list[i];
    if (component->live_ && component->started_) (component->*tick)();
  }
}

void Scene::RunFirstFrames() {
  const std::size_t count = firstFrames_.size();
  for (std::size_t i = 0; i < count; ++i) {
    Component* component = firstFrames_[i];
    component->awaitingFirstFrame_ = false;
    // One that was switched off in the meantime queues again when it is next enabled.
    if (!component->live_ || component->started_) continue;
    component->started_ = true;
    component->OnFirstFrame();
  }
  firstFrames_.erase(firstFrames_.begin(),
                     firstFrames_.begin() + static_cast<std::ptrdiff_t>(count));
}

void Scene::TakeDown(const std::vector<SceneObject*>& objects) {
  for (SceneObject* object : objects) object->removed_ = true;
  for (SceneObject* object : objects) RefreshTree(*object);
  for (SceneObject* object : objects) {
    for (std::size_t i = 0; i < object->components_.size(); ++i) {
      Component& component = *object->components_[i];
      if (component.created_) component.OnRemove();
      scheduler_.CancelAllRepeating(&component);
    }
    for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->OnObjectRemoved(*object);
  }
}

void Scene::Release(const std::vector<SceneObject*>& objects) {
  auto gone = [](Component* component) { return component->object_->removed_; };
  std::erase_if(frameTicks_, gone);
  std::erase_if(physicsTicks_, gone);
  std::erase_if(lateTicks_, gone);
  std::erase_if(firstFrames_, gone);
  // Each list the objects are in is swept once, not once per object: releasing a hundred
  // thousand objects of one tag, or under one parent, stays linear.
  std::vector<std::vector<SceneObject*>*>& lists = removal_.sweptLists;
  lists.clear();
  for (SceneObject* object : objects) {
    SceneObject* parent = object->transform.parent_;
    if (parent && !parent->removed_) lists.push_back(&parent->transform.children_);
    if (auto found = tags_.find(object->tag_); found != tags_.end()) {
      lists.push_back(&found->second);
    }
  }
  std::sort(lists.begin(), lists.end());
  lists.erase(std::unique(lists.begin(), lists.end()), lists.end());
  for (std::vector<SceneObject*>* list : lists) {
    std::erase_if(*list, [](const SceneObject* object) { return object->removed_; });
  }
  // Children before parents, so no object outlives the one it hangs under.
  for (auto it = objects.rbegin(); it != objects.rend(); ++it) {
    Slot& slot = slots_[(*it)->id_.index];
    if (++slot.generation == 0) slot.generation = 1;
    freeSlots_.push_back((*it)->id_.index);
    --liveObjects_;
    slot.object.reset();
  }
}

void Scene::ProcessRemovals() {
  std::erase_if(delayedRemovals_, [&](const DelayedRemoval& removal) {
    if (time_.time + kTimeTolerance < removal.dueTime) return false;
    if (SceneObject* object = Resolve(removal.id)) Remove(*object);
    return true;
  });
  // OnRemove may ask for more removals; those happen in this same pass.
  // The lists live from frame to frame, so that removals allocate nothing.
  std::vector<ObjectId>& batch = removal_.batch;
  std::vector<SceneObject*>& requested = removal_.requested;
  std::vector<SceneObject*>& members = removal_.members;
  std::vector<SceneObject*>& ordered = removal_.ordered;
  while (!removals_.empty()) {
    batch.clear();
    batch.swap(removals_);
    requested.clear();
    for (ObjectId id : batch) {
      if (SceneObject* object = Resolve(id)) requested.push_back(object);
    }
    members.assign(requested.begin(), requested.end());
    std::sort(members.begin(), members.end());
    auto listed = [&](SceneObject* object) {
      return std::binary_search(members.begin(), members.end(), object);
    };
    auto underListed = [&](SceneObject* object) {
      for (SceneObject* at = object->transform.parent_; at; at = at->transform.parent_) {
        if (listed(at)) return true;
      }
      return false;
    };
    // Each requested tree once, in the order asked, parents before children: a request is
    // a root at its first asking, found by sorting the requests by object.
    std::vector<std::pair<SceneObject*, std::size_t>>& byObject = removal_.byObject;
    byObject.clear();
    for (std::size_t i = 0; i < requested.size(); ++i) byObject.emplace_back(requested[i], i);
    std::sort(byObject.begin(), byObject.end());
    std::vector<char>& firstAsking = removal_.firstAsking;
    firstAsking.assign(requested.size(), 0);
    for (std::size_t k = 0; k < byObject.size(); ++k) {
      if (k == 0 || byObject[k].first != byObject[k - 1].first) firstAsking[byObject[k].second] = 1;
    }
    ordered.clear();
    for (std::size_t i = 0; i < requested.size(); ++i) {
      SceneObject* object = requested[i];
      if (!firstAsking[i] || underListed(object)) continue;
      CollectTree(*object, ordered);
    }
    TakeDown(ordered);
    Release(ordered);
    // Frames of routines that can never resume again go now, not at their next wake.
    scheduler_.DropAbandoned();
  }
}

void Scene::Step(float realDeltaSeconds) {
  realDeltaSeconds = std::max(0.0f, realDeltaSeconds);
  ++time_.frameCount;
  time_.unscaledDeltaTime = realDeltaSeconds;
  time_.unscaledTime += realDeltaSeconds;
  const float frameDelta = std::min(realDeltaSeconds * time_.timeScale, time_.maximumDeltaTime);
  time_.deltaTime = frameDelta;
  time_.time += frameDelta;

  // The numbered steps are those of docs/architecture.md. Systems by index: a hook may
  // add a system (the physics world appears with the first collider).
  // 1. Input
  for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->PollInput();
  // 2. UI events
  for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->DeliverUiEvents();

  // 3. Physics
  physicsAccumulator_ += frameDelta;
  time_.deltaTime = time_.fixedDeltaTime;
  int steps = 0;
  while (physicsAccumulator_ + kTimeTolerance >= time_.fixedDeltaTime &&
         steps < time_.maximumPhysicsSteps) {
    RunTicks(physicsTicks_, &Component::PhysicsTick);
    for (std::size_t i = 0; i < systems_.size(); ++i) {
      systems_[i]->StepPhysics(time_.fixedDeltaTime);
    }
    physicsAccumulator_ -= time_.fixedDeltaTime;
    ++steps;
  }
  // A frame too long to catch up with drops the rest rather than snowballing.
  physicsAccumulator_ = std::clamp(physicsAccumulator_, 0.0, double(time_.fixedDeltaTime));
  time_.deltaTime = frameDelta;

  // 4. Frame ticks
  RunFirstFrames();
  RunTicks(frameTicks_, &Component::FrameTick);
  // 5. Scheduling
  scheduler_.RunDue();
  // 6. Animation
  for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->Animate();
  // 7. Late ticks
  RunTicks(lateTicks_, &Component::LateTick);
  // 8. Render
  for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->Render();
  // 9. End of frame
  scheduler_.RunEndOfFrame();
  // 10. Removals
  ProcessRemovals();
}

}  // namespace rw
