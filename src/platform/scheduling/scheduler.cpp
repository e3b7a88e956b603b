#include <algorithm>

#include "platform/scene.h"
#include "platform/scheduling.h"

namespace rw {
namespace {

// Game time accumulates frame by frame in doubles; a wait that should end exactly on a
// frame boundary must not slip a frame because of the last bit of rounding.
constexpr double kTimeTolerance = 1e-7;

bool LaterWake(const auto& a, const auto& b) {
  if (a.wakeTime != b.wakeTime) return a.wakeTime > b.wakeTime;
  return a.order > b.order;
}

}  // namespace

Scheduler::Scheduler(const Time& time, const ObjectLiveness& liveness)
    : time_(time), liveness_(liveness) {}

Scheduler::~Scheduler() {
  for (Slot& slot : slots_) {
    if (slot.handle) slot.handle.destroy();
  }
}

RoutineHandle Scheduler::Start(Routine routine, ObjectId runner) {
  auto coroutine = routine.Release();
  if (!coroutine) return {};
  // A routine belongs to an active object; one started on an inactive object would
  // otherwise run on, since its object never leaves the active hierarchy again.
  if (runner.valid() && !liveness_.IsActive(runner)) {
    coroutine.destroy();
    return {};
  }
  std::uint32_t index;
  if (!free_.empty()) {
    index = free_.back();
    free_.pop_back();
  } else {
    index = static_cast<std::uint32_t>(slots_.size());
    slots_.emplace_back();
  }
  Slot& slot = slots_[index];
  slot.handle = coroutine;
  slot.runner = runner;
  slot.runnerEpoch = liveness_.ActivationEpoch(runner);
  slot.memberOwner = coroutine.promise().memberOwner;
  slot.running = false;
  slot.stopRequested = false;
  RoutineHandle handle{index, slot.generation};
  coroutine.promise().scheduler = this;
  coroutine.promise().self = handle;
  Resume(handle);
  return handle;
}

void Scheduler::Stop(RoutineHandle handle) {
  Slot* slot = Find(handle);
  if (!slot) return;
  // A routine cannot destroy its own frame while it runs; it ends when it next suspends.
  if (slot->running) {
    slot->stopRequested = true;
    return;
  }
  Release(handle.index);
}

bool Scheduler::IsRunning(RoutineHandle handle) const {
  const Slot* slot = Find(handle);
  return slot && !slot->stopRequested;
}

Scheduler::Slot* Scheduler::Find(RoutineHandle handle) {
  if (handle.index >= slots_.size()) return nullptr;
  Slot& slot = slots_[handle.index];
  return slot.handle && slot.generation == handle.generation ? &slot : nullptr;
}

const Scheduler::Slot* Scheduler::Find(RoutineHandle handle) const {
  return const_cast<Scheduler*>(this)->Find(handle);
}

bool Scheduler::OwnersStand(const Slot& slot) const {
  if (slot.runner.valid() && (!liveness_.IsAlive(slot.runner) ||
                              liveness_.ActivationEpoch(slot.runner) != slot.runnerEpoch)) {
    return false;
  }
  return !slot.memberOwner.valid() || liveness_.IsAlive(slot.memberOwner);
}

void Scheduler::Resume(RoutineHandle handle) {
  Slot* slot = Find(handle);
  if (!slot) return;
  if (!OwnersStand(*slot)) {
    Release(handle.index);
    return;
  }
  auto coroutine = slot->handle;
  slot->running = true;
  coroutine.resume();
  // The slot table may have grown while the routine ran.
  slot = &slots_[handle.index];
  slot->running = false;
  if (coroutine.done() || slot->stopRequested) Release(handle.index);
}

void Scheduler::Release(std::uint32_t index) {
  Slot& slot = slots_[index];
  auto coroutine = std::exchange(slot.handle, {});
  if (++slot.generation == 0) slot.generation = 1;
  free_.push_back(index);
  // Destroying the frame runs the destructors of its locals, which may start or stop
  // other routines; the slot is already free by then.
  coroutine.destroy();
}

void Scheduler::WaitFor(RoutineHandle routine, float seconds) {
  if (seconds <= kTimeTolerance) {
    WaitNextFrame(routine);
    return;
  }
  timed_.push_back({time_.time + seconds, waitOrder_++, time_.frameCount, routine});
  std::push_heap(timed_.begin(), timed_.end(), LaterWake<TimedWait, TimedWait>);
}

void Scheduler::WaitNextFrame(RoutineHandle routine) {
  nextFrame_.push_back(routine);
}

void Scheduler::WaitEndOfFrame(RoutineHandle routine) {
  endOfFrame_.push_back(routine);
}

bool Scheduler::Due(double dueTime) const {
  return time_.time + kTimeTolerance >= dueTime;
}

void Scheduler::StartRepeating(ObjectId owner, Component* target, std::string_view name,
                               Method method, float firstDelay, float period) {
  auto calls = repeatingOf_.find(target);
  if (calls == repeatingOf_.end() && !spareRepeatingOf_.empty()) {
    RepeatingOf::node_type spare = std::move(spareRepeatingOf_.back());
    spareRepeatingOf_.pop_back();
    spare.key() = target;
    calls = repeatingOf_.insert(std::move(spare)).position;
  }
  if (calls == repeatingOf_.end()) calls = repeatingOf_.try_emplace(target).first;
  calls->second.push_back(static_cast<std::uint32_t>(repeating_.size()));
  repeating_.push_back({owner, target, std::string(name), method,
                        time_.time + std::max(0.0f, firstDelay), period, time_.frameCount});
}

void Scheduler::CancelRepeating(const Component* target, std::string_view name) {
  auto calls = repeatingOf_.find(target);
  if (calls == repeatingOf_.end()) return;
  for (std::uint32_t index : calls->second) {
    Repeating& call = repeating_[index];
    if (!call.cancelled && call.name == name) {
      call.cancelled = true;
      sweepRepeating_ = true;
    }
  }
}

void Scheduler::CancelAllRepeating(const Component* target) {
  auto calls = repeatingOf_.find(target);
  if (calls == repeatingOf_.end()) return;
  for (std::uint32_t index : calls->second) repeating_[index].cancelled = true;
  sweepRepeating_ = true;
  // As many as a big wave's zombies; a scene tearing down thousands lets the rest go.
  constexpr std::size_t kMostSpares = 256;
  if (spareRepeatingOf_.size() == kMostSpares) {
    repeatingOf_.erase(calls);
    return;
  }
  spareRepeatingOf_.push_back(repeatingOf_.extract(calls));
  spareRepeatingOf_.back().mapped().clear();
}

bool Scheduler::IsRepeating(const Component* target, std::string_view name) const {
  auto calls = repeatingOf_.find(target);
  if (calls == repeatingOf_.end()) return false;
  return std::any_of(calls->second.begin(), calls->second.end(), [&](std::uint32_t index) {
    const Repeating& call = repeating_[index];
    return !call.cancelled && call.name == name && liveness_.IsAlive(call.owner);
  });
}

void Scheduler::SweepCancelledRepeating() {
  std::erase_if(repeating_, [](const Repeating& call) { return call.cancelled; });
  // Lists keep their capacity, so a call restarted every frame allocates nothing.
  for (auto& [target, indices] : repeatingOf_) indices.clear();
  for (std::uint32_t index = 0; index < repeating_.size(); ++index) {
    repeatingOf_[repeating_[index].target].push_back(index);
  }
  sweepRepeating_ = false;
}

void Scheduler::RunDue() {
  // Repeating calls. Calls started during this pass wait at least until the next frame.
  const std::size_t count = repeating_.size();
  for (std::size_t i = 0; i < count; ++i) {
    if (repeating_[i].cancelled) continue;
    if (!liveness_.IsAlive(repeating_[i].owner)) {
      repeating_[i].cancelled = true;
      sweepRepeating_ = true;
      continue;
    }
    if (repeating_[i].startFrame >= time_.frameCount || !Due(repeating_[i].dueTime)) continue;
    repeating_[i].dueTime =
        repeating_[i].period > 0 ? repeating_[i].dueTime + repeating_[i].period : time_.time;
    Component* target = repeating_[i].target;
    Method method = repeating_[i].method;
    (target->*method)();
  }
  if (sweepRepeating_) SweepCancelledRepeating();

  // Routines waiting on the next frame; those that wait again join the following frame.
  nextFrameRunning_.swap(nextFrame_);
  for (RoutineHandle handle : nextFrameRunning_) Resume(handle);
  nextFrameRunning_.clear();

  while (!timed_.empty() && timed_.front().frame < time_.frameCount &&
         Due(timed_.front().wakeTime)) {
    std::pop_heap(timed_.begin(), timed_.end(), LaterWake<TimedWait, TimedWait>);
    RoutineHandle handle = timed_.back().routine;
    timed_.pop_back();
    Resume(handle);
  }
}

void Scheduler::DropAbandoned() {
  // By index: freeing a frame runs destructors that may start routines and grow the table.
  for (std::uint32_t index = 0; index < slots_.size(); ++index) {
    const Slot& slot = slots_[index];
    if (slot.handle && !slot.running && !OwnersStand(slot)) Release(index);
  }
}

void Scheduler::RunEndOfFrame() {
  endOfFrameRunning_.swap(endOfFrame_);
  for (RoutineHandle handle : endOfFrameRunning_) Resume(handle);
  endOfFrameRunning_.clear();
}

}  // namespace rw
