/*
 * Owns the scene's objects in reusable slots and drives them frame by frame. Changes of activity
 * end in Refresh, which compares what a component should be with what it has been told and calls
 * OnCreate, OnEnable or OnDisable to close the gap. Step runs the phases of a frame in a fixed
 * order. Remove only queues; at the end of Step, ProcessRemovals runs TakeDown for the callbacks
 * and then Release for the storage. Release frees a tree or, when its root has a pool key, moves
 * it to outOfScene_, from where TakeParked, Readmit and then Awaken can return it.
 */
#include "platform/scene.h"

#include <algorithm>

namespace rw {
namespace {

// Times are sums of many small floats and can land just short of a due moment. This slack, in
// seconds, counts them as there instead of waiting one more frame.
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
  // Release moves pooled trees into outOfScene_ rather than destroying them, so clearing it has to
  // come afterwards.
  outOfScene_.clear();
}

SceneObject& Scene::CreateObject(std::string name, Transform* parent) {
  return NewObject(std::move(name), parent, true);
}

SceneObject& Scene::CreateDormantObject(std::string name, Transform* parent) {
  return NewObject(std::move(name), parent, false);
}

// Reuses the slot freed last before growing the table. Its generation was already raised when it
// was freed, so the next id made from it differs from the old ones.
std::uint32_t Scene::TakeSlot() {
  if (freeSlots_.empty()) {
    slots_.emplace_back();
    return static_cast<std::uint32_t>(slots_.size() - 1);
  }
  const std::uint32_t index = freeSlots_.back();
  freeSlots_.pop_back();
  return index;
}

SceneObject& Scene::NewObject(std::string name, Transform* parent, bool awake) {
  const std::uint32_t index = TakeSlot();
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
    // A child of a dormant parent stays dormant even through CreateObject, so a tree still being
    // filled in runs no callbacks until Awaken reaches it.
    object.awake_ = awake && parentObject.awake_;
  } else {
    object.awake_ = awake;
  }
  IndexTag(object);
  return object;
}

// Appends to `out` without clearing it, each object before its children. Release walks this order
// backwards to destroy children first, and Readmit pairs members with it.
void Scene::CollectTree(SceneObject& root, std::vector<SceneObject*>& out) const {
  out.push_back(&root);
  for (SceneObject* child : root.transform.children_) CollectTree(*child, out);
}

void Scene::Awaken(SceneObject& root) {
  // Callbacks may spawn and awaken more trees; each depth keeps lists of its own.
  if (awakenDepth_ == awakenLists_.size()) awakenLists_.emplace_back();
  const std::size_t depth = awakenDepth_++;
  // A nested Awaken may grow awakenLists_ and move its elements, so this depth works on a local
  // taken out of it. Moving the local back at the end keeps its capacity for the next call.
  AwakenLists lists = std::move(awakenLists_[depth]);
  lists.tree.clear();
  lists.ids.clear();
  CollectTree(root, lists.tree);
  for (SceneObject* object : lists.tree) {
    // The whole tree is marked awake before the first callback. Ids are kept rather than pointers
    // because a callback may take an object out of the scene, and Resolve then skips it below.
    object->awake_ = true;
    lists.ids.push_back(object->id());
  }
  for (ObjectId id : lists.ids) {
    if (SceneObject* object = Resolve(id)) RefreshTree(*object);
  }
  awakenLists_[depth] = std::move(lists);
  --awakenDepth_;
}

void Scene::RefreshTree(SceneObject& object) {
  // Callbacks may add components; indices stay valid where pointers would not.
  for (std::size_t i = 0; i < object.components_.size(); ++i) Refresh(*object.components_[i]);
}

// A component with several tick bits joins several lists. It stays listed while disabled; RunTicks
// checks at each call whether it may run.
void Scene::Register(Component& component) {
  if (component.ticks_ & kTicksFrame) frameTicks_.push_back(&component);
  if (component.ticks_ & kTicksPhysics) physicsTicks_.push_back(&component);
  if (component.ticks_ & kTicksLate) lateTicks_.push_back(&component);
}

// Safe to repeat: with nothing changed, no callback runs. Each flag is set before its callback, so
// a callback that leads back here for the same component does not trigger itself again.
void Scene::Refresh(Component& component) {
  SceneObject& object = *component.object_;
  auto standing = [&] { return object.awake_ && object.activeInHierarchy_ && !object.removed_; };
  if (standing() && !component.created_) {
    component.created_ = true;
    component.OnCreate();
  }
  // Asked afresh because OnCreate may have switched the object off or disabled the component. In
  // that case `live` is false, live_ was never set, and neither OnEnable nor OnDisable runs.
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
    // Descendants depend on this flag and their own, so an unchanged flag ends the descent. Hiding
    // a child of an already hidden parent changes activeSelf_ but leaves this false as before, and
    // no callback runs.
    if (active == object.activeInHierarchy_) return;
    object.activeInHierarchy_ = active;
    // Counts departures only: an object hidden and shown again goes from epoch 4 to 5 and stays at
    // 5. A holder of the 4 can tell that it was inactive in between, though it is active now.
    if (!active) ++object.activationEpoch_;
    changed.push_back(object.id());
    for (SceneObject* child : object.transform.children_) self(self, *child);
  };
  settle(settle, root);
  for (ObjectId id : changed) {
    // RefreshTree goes by the state at this moment, not the one that was settled. If an earlier
    // callback already switched this object back, the nested call has dealt with it and nothing is
    // left to do.
    if (SceneObject* object = Resolve(id)) RefreshTree(*object);
  }
  activationLists_[depth] = std::move(changed);
  --activationDepth_;
}

// Keeps each tag's list sorted by creation order, which lets the finders return results without
// sorting. A new object has the highest order and lands at the end; an older one given a new tag
// is inserted among the others.
void Scene::IndexTag(SceneObject& object) {
  auto& list = tags_[object.tag_];
  auto at = std::upper_bound(
      list.begin(), list.end(), object.creationOrder_,
      [](std::uint64_t order, const SceneObject* other) { return order < other->creationOrder_; });
  list.insert(at, &object);
}

// Looks the list up by the current tag_, so it must run before the tag changes.
void Scene::UnindexTag(SceneObject& object) {
  auto found = tags_.find(object.tag_);
  if (found != tags_.end()) std::erase(found->second, &object);
}

SceneObject* Scene::Resolve(ObjectId id) const {
  if (id.index >= slots_.size()) return nullptr;
  const Slot& slot = slots_[id.index];
  // An object being taken down still sits in its slot, but removed_ already makes its id read as
  // dead during OnDisable and OnRemove.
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
    // The list is in creation order, so the first active match is the oldest one.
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
  // Slots are reused, so their order says nothing about age: an object in a recycled slot 0 can be
  // newer than the one in slot 1.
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
    // For "UI/Panel/Title" the root must be named "UI" and its transform is asked for
    // "Panel/Title". Several roots may share a name, so a miss under one moves on to the next.
    // Inactive roots are searched too.
    if (Transform* found = root->transform.Find(path.substr(slash + 1))) return &found->object();
  }
  return nullptr;
}

void Scene::Remove(SceneObject& object, float delay) {
  if (object.removed_) return;
  if (delay > 0) {
    // A delayed request leaves removing_ unset, so removalPending() stays false until
    // ProcessRemovals finds it due and calls Remove again.
    delayedRemovals_.push_back({object.id(), time_.time + delay});
    return;
  }
  object.removing_ = true;
  // Only the id is queued, so the object and its components stay in place for the rest of the
  // frame. Asking twice queues it twice; ProcessRemovals sorts that out.
  removals_.push_back(object.id());
}

void Scene::KeepAcrossScenes(SceneObject& object) {
  // The mark goes on the root because RemoveAllNotKept looks at roots only. Keeping one child
  // therefore keeps its whole tree.
  object.transform.root().object().kept_ = true;
}

void Scene::RemoveAllNotKept() {
  for (SceneObject* root : RootObjects()) {
    if (!root->kept_) Remove(*root);
  }
}

void Scene::RunTicks(std::vector<Component*>& list, void (Component::*tick)()) {
  // The count is fixed up front, so components attached during this pass wait for the next one.
  // Access is by index because such an attachment may reallocate the list.
  const std::size_t count = list.size();
  for (std::size_t i = 0; i < count; ++i) {
    Component* component = list[i];
    if (component->live_ && component->started_) (component->*tick)();
  }
}

void Scene::RunFirstFrames() {
  // Only the components queued at the start run. If three are queued and one of them attaches a
  // fourth, three run, three are erased, and the fourth is left at the front for the next call.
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

// Every object is marked removed before any callback, so Refresh sees nothing standing: it creates
// nothing and sends OnDisable to whatever was live. All OnDisable calls thus come before the first
// OnRemove. The objects must be distinct, or OnRemove would run twice.
void Scene::TakeDown(const std::vector<SceneObject*>& objects) {
  for (SceneObject* object : objects) object->removed_ = true;
  for (SceneObject* object : objects) RefreshTree(*object);
  for (SceneObject* object : objects) {
    for (std::size_t i = 0; i < object->components_.size(); ++i) {
      Component& component = *object->components_[i];
      // A component that never got its OnCreate, as on an object that was never active, gets no
      // OnRemove either.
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
    // A removed parent's child list is left alone: it goes with the parent, or a parked tree needs
    // it intact to come back in the same shape.
    if (parent && !parent->removed_) lists.push_back(&parent->transform.children_);
    if (auto found = tags_.find(object->tag_); found != tags_.end()) {
      lists.push_back(&found->second);
    }
  }
  // A thousand siblings with one tag under a surviving parent push 2000 pointers here, of which
  // two different lists remain to be swept.
  std::sort(lists.begin(), lists.end());
  lists.erase(std::unique(lists.begin(), lists.end()), lists.end());
  for (std::vector<SceneObject*>* list : lists) {
    std::erase_if(*list, [](const SceneObject* object) { return object->removed_; });
  }
  for (SceneObject* object : objects) {
    // An empty slot means that the object went along with a pooled ancestor handled earlier in
    // this loop. It stays part of that tree instead of being parked on its own.
    if (!object->poolKey_ || slots_[object->id_.index].object.get() != object) continue;
    TakeOutOfSlots(*object);
    object->transform.parent_ = nullptr;
    outOfScene_.push_back({object->poolKey_, TakeOutOfScene(*object)});
  }
  // Children before parents, so no object outlives the one it hangs under.
  for (auto it = objects.rbegin(); it != objects.rend(); ++it) {
    Slot& slot = slots_[(*it)->id_.index];
    if (slot.object.get() != *it) continue;  // parked
    // Raising the generation makes older ids of this slot stop resolving. After 4294967295 the
    // count wraps to 0, which is reserved for "no object", so it moves on to 1.
    if (++slot.generation == 0) slot.generation = 1;
    freeSlots_.push_back((*it)->id_.index);
    --liveObjects_;
    slot.object.reset();
  }
}

void Scene::TakeOutOfSlots(SceneObject& root) {
  // The root's own slot is emptied last: TakeOutOfScene finds its owner there.
  std::vector<std::unique_ptr<SceneObject>>& members = root.outOfSceneMembers_;
  members.clear();
  // Shares its scratch list with ProcessRemovals, which has finished reading it before Release
  // runs and refills it for each batch.
  std::vector<SceneObject*>& tree = removal_.members;
  tree.clear();
  CollectTree(root, tree);
  members.reserve(tree.size() - 1);
  for (SceneObject* object : tree) {
    Slot& slot = slots_[object->id_.index];
    if (++slot.generation == 0) slot.generation = 1;
    freeSlots_.push_back(object->id_.index);
    --liveObjects_;
    if (object != &root) members.push_back(std::move(slot.object));
  }
}

// Completes TakeOutOfSlots, which has already put the root's index in freeSlots_. No slot may be
// taken between the two calls, or the new object would replace the root still held there.
std::unique_ptr<SceneObject> Scene::TakeOutOfScene(SceneObject& root) {
  return std::move(slots_[root.id_.index].object);
}

// Only records the key. Release reads it when the tree is removed: null means destroy, anything
// else means park under that key.
void Scene::MarkPooled(SceneObject& root, const void* key) {
  root.poolKey_ = key;
}

// Takes a tree out at once and without OnDisable, OnRemove or notice to the systems, unlike
// TakeDown followed by Release. The reference stays good because only ownership moves, into
// outOfScene_, where the entry has a null key until Park gives it one.
SceneObject& Scene::Detach(SceneObject& root) {
  std::vector<SceneObject*> tree;
  CollectTree(root, tree);
  // The `gone` test below goes by this flag, so it must be set before the tick lists are swept.
  for (SceneObject* object : tree) object->removed_ = true;
  auto gone = [](Component* component) { return component->object_->removed_; };
  std::erase_if(frameTicks_, gone);
  std::erase_if(physicsTicks_, gone);
  std::erase_if(lateTicks_, gone);
  std::erase_if(firstFrames_, gone);
  for (SceneObject* object : tree) UnindexTag(*object);
  if (SceneObject* parent = root.transform.parent_) std::erase(parent->transform.children_, &root);
  TakeOutOfSlots(root);
  root.transform.parent_ = nullptr;
  outOfScene_.push_back({nullptr, TakeOutOfScene(root)});
  return root;
}

void Scene::Park(SceneObject& heldRoot, const void* key) {
  for (OutOfScene& entry : outOfScene_) {
    if (entry.root.get() == &heldRoot) entry.key = key;
  }
}

SceneObject* Scene::TakeParked(const void* key) {
  // The latest parked first: its memory is the likeliest to be warm.
  for (auto it = outOfScene_.rbegin(); it != outOfScene_.rend(); ++it) {
    if (it->key == key) {
      // The entry stays and keeps owning the tree until Readmit or Discard. Clearing its key stops
      // a second request for the same key from being given the same tree.
      it->key = nullptr;
      return it->root.get();
    }
  }
  return nullptr;
}

std::size_t Scene::ParkedCount(const void* key) const {
  return static_cast<std::size_t>(
      std::count_if(outOfScene_.begin(), outOfScene_.end(),
                    [key](const OutOfScene& entry) { return entry.key == key && entry.root; }));
}

void Scene::Discard(SceneObject& heldRoot) {
  auto found = std::find_if(outOfScene_.begin(), outOfScene_.end(),
                            [&](const OutOfScene& entry) { return entry.root.get() == &heldRoot; });
  if (found == outOfScene_.end()) return;
  // The tree is moved to a local first, so that it is destroyed on return, once the last entry has
  // filled the gap and the list is consistent.
  std::unique_ptr<SceneObject> owned = std::move(found->root);
  *found = std::move(outOfScene_.back());
  outOfScene_.pop_back();
}

// Restores the owner and tick bits after `construct`, whatever it left there: Readmit registers
// the component by ticks_, and Refresh reaches its object through object_. `enabled` is written
// directly, without a Refresh, so no callback runs.
void Scene::Renew(Component& component, void (*construct)(Component&), bool enabled) {
  SceneObject* const owner = component.object_;
  const std::uint8_t ticks = component.ticks_;
  construct(component);
  component.object_ = owner;
  component.ticks_ = ticks;
  component.enabled.on_ = enabled;
}

// Gives the object a new id and creation order, so references from its earlier stay remain dead
// and it ranks among the others as newly created.
void Scene::Admit(SceneObject& object, std::unique_ptr<SceneObject> owned) {
  const std::uint32_t index = TakeSlot();
  Slot& slot = slots_[index];
  slot.object = std::move(owned);
  object.id_ = ObjectId{index, slot.generation};
  object.creationOrder_ = nextCreationOrder_++;
  ++liveObjects_;
}

// Expects heldRoot to be held in outOfScene_ and `pristine` to have the same tree shape, as
// children are paired with the model's by index. The tree comes back dormant, with no callbacks
// run; Awaken starts them.
SceneObject& Scene::Readmit(SceneObject& heldRoot, const SceneObject& pristine, Transform* parent) {
  auto found = std::find_if(outOfScene_.begin(), outOfScene_.end(),
                            [&](const OutOfScene& entry) { return entry.root.get() == &heldRoot; });
  std::unique_ptr<SceneObject> owned = std::move(found->root);
  *found = std::move(outOfScene_.back());
  outOfScene_.pop_back();
  std::vector<std::unique_ptr<SceneObject>>& members = heldRoot.outOfSceneMembers_;
  // Cursor into `members`. For a root with children A and B, where A holds A1, the list is A, A1,
  // B: the recursion takes entry 0 for A, 1 for A1 inside it, then 2 for B.
  std::size_t next = 0;
  // Tree order, as the members were listed and as a build creates objects.
  auto admit = [&](auto& self, SceneObject& object, const SceneObject& model,
                   std::unique_ptr<SceneObject> ownership) -> void {
    Admit(object, std::move(ownership));
    object.name = model.name;
    object.tag_ = model.tag_;
    object.layer_ = model.layer_;
    object.activeSelf_ = model.activeSelf_;
    object.awake_ = false;
    object.removing_ = false;
    object.removed_ = false;
    object.kept_ = false;
    object.activationEpoch_ = model.activationEpoch_;
    object.poolKey_ = nullptr;
    // A fresh transform but for the tree's links, which the shape keeps.
    SceneObject* const up = object.transform.parent_;
    std::vector<SceneObject*> children;
    // Destroying the transform would lose the child list, so it waits in a local and is swapped
    // into the new transform.
    children.swap(object.transform.children_);
    object.transform.~Transform();
    new (&object.transform) Transform(object);
    object.transform.children_.swap(children);
    object.transform.parent_ = up;
    object.transform.localPosition = model.transform.localPosition;
    object.transform.localRotation = model.transform.localRotation;
    object.transform.localScale = model.transform.localScale;
    // Parents are admitted before their children, so the parent's flag is already settled here.
    object.activeInHierarchy_ = object.activeSelf_ && (!up || up->activeInHierarchy_);
    // Needs the tag and creation order set above, since they decide the list and the place in it.
    IndexTag(object);
    for (const auto& component : object.components_) Register(*component);
    const auto& children_ = object.transform.children_;
    const auto& modelChildren = model.transform.children_;
    for (std::size_t i = 0; i < children_.size(); ++i) {
      SceneObject& child = *children_[i];
      std::unique_ptr<SceneObject> childOwnership = std::move(members[next++]);
      self(self, child, *modelChildren[i], std::move(childOwnership));
    }
  };
  // Linked before admit runs, because admit reads parent_ to work out whether the root is active.
  if (parent) {
    heldRoot.transform.parent_ = &parent->object();
    parent->object().transform.children_.push_back(&heldRoot);
  }
  admit(admit, heldRoot, pristine, std::move(owned));
  members.clear();
  return heldRoot;
}

void Scene::ProcessRemovals() {
  std::erase_if(delayedRemovals_, [&](const DelayedRemoval& removal) {
    // With a due time of 2.0, a clock at 1.99999995 counts as due. Those that still resolve join
    // removals_ and go in the loop below.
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
    // Leaves removals_ empty for the callbacks of this batch to fill. Whatever they add becomes
    // the next batch, until a round adds nothing.
    batch.swap(removals_);
    requested.clear();
    for (ObjectId id : batch) {
      if (SceneObject* object = Resolve(id)) requested.push_back(object);
    }
    members.assign(requested.begin(), requested.end());
    // Sorted by address for the binary search in `listed`; `requested` keeps the order of asking.
    std::sort(members.begin(), members.end());
    auto listed = [&](SceneObject* object) {
      return std::binary_search(members.begin(), members.end(), object);
    };
    // An object below another requested one is already collected with that tree. Collecting it
    // again would take it down twice.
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
    // Pairs sort by object, then by position, so the first of each run is the earliest request.
    // Requests B, A, B give firstAsking 1, 1, 0, whichever address is lower.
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
  // The cap applies after scaling and only to scaled time. With a cap of 0.1 and a scale of 1, a
  // stall of 0.5 seconds advances `time` by 0.1 but unscaledTime by 0.5.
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
  // During physics deltaTime holds the fixed step, so a PhysicsTick that reads it gets its own
  // step length. The frame's value returns after the loop.
  time_.deltaTime = time_.fixedDeltaTime;
  int steps = 0;
  // With a fixed step of 0.02, a leftover of 0.01 and a frame of 0.05 make 0.06: three steps, if
  // the maximum allows. The tolerance may let the last step overdraw slightly, which is why the
  // clamp below also has a lower bound of 0.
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
  // First frames have just run, so a component started there gets its first FrameTick in this same
  // frame, while its first PhysicsTick waits for a later one.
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
