#pragma once

// Game time, timed routines (C++20 coroutines) and repeating calls.

#include <cstdint>
#include <exception>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/scene/object_id.h"
#include "platform/scheduling/coroutine.h"

namespace rw {

/// The clock of one scene. Every value is read-only to game code except `timeScale`.
struct Time {
  float deltaTime = 0;  ///< seconds of game time in this frame (the fixed step in physics ticks)
  float unscaledDeltaTime = 0;    ///< real seconds in this frame
  float timeScale = 1;            ///< multiplies game time; >= 0
  float fixedDeltaTime = 0.02f;   ///< seconds of game time per physics step
  float maximumDeltaTime = 0.1f;  ///< cap on deltaTime, seconds
  int maximumPhysicsSteps = 5;    ///< physics steps per frame at most
  double time = 0;                ///< game seconds since the scene started
  double unscaledTime = 0;        ///< real seconds since the scene started
  std::int64_t frameCount = 0;    ///< frames begun so far; the first frame is 1
};

class Scheduler;

/// Identifies a started routine; stays harmless after the routine ended.
struct RoutineHandle {
  std::uint32_t index = 0;
  std::uint32_t generation = 0;
  bool valid() const { return generation != 0; }
  friend bool operator==(RoutineHandle, RoutineHandle) = default;
};

namespace detail {
template <class T>
concept OwnedByObject = requires(const T& t) {
  { t.OwnerObjectId() } -> std::same_as<ObjectId>;
};
}  // namespace detail

/// The return type of a timed routine. A routine does nothing until it is started
/// with `Component::StartRoutine`, whose call runs its first step.
class [[nodiscard]] Routine {
 public:
  struct promise_type {
    Scheduler* scheduler = nullptr;
    RoutineHandle self;
    ObjectId memberOwner;  ///< the object of the component whose member this routine is

    promise_type() = default;
    template <class Self, class... Args>
    explicit promise_type(Self& self, Args&&...) {
      if constexpr (detail::OwnedByObject<std::remove_cvref_t<Self>>)
        memberOwner = self.OwnerObjectId();
    }

    Routine get_return_object() {
      return Routine(coro::coroutine_handle<promise_type>::from_promise(*this));
    }
    // Frames are recycled: a horde starting a short routine at every swing would otherwise
    // reach for the heap each time.
    static void* operator new(std::size_t size);
    static void operator delete(void* frame, std::size_t size) noexcept;

    coro::suspend_always initial_suspend() noexcept { return {}; }
    coro::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { std::terminate(); }
  };

  Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Routine& operator=(Routine&& other) noexcept;
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine();

 private:
  friend class Scheduler;
  explicit Routine(coro::coroutine_handle<promise_type> handle) : handle_(handle) {}
  coro::coroutine_handle<promise_type> Release() { return std::exchange(handle_, {}); }

  coro::coroutine_handle<promise_type> handle_;
};

/// Waits this many seconds of game time; a wait of 0 or less ends on the next frame.
struct WaitSeconds {
  // Spelled out for compilers without parenthesised aggregate initialisation (clang 14,
  // which builds the fuzz programs).
  constexpr explicit WaitSeconds(float wait) : seconds(wait) {}

  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(coro::coroutine_handle<Routine::promise_type> routine) const;
  void await_resume() const noexcept {}
};

/// Waits until the next frame's routine step.
struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(coro::coroutine_handle<Routine::promise_type> routine) const;
  void await_resume() const noexcept {}
};

/// Waits until all frame work and rendering of this frame are done.
struct EndOfFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(coro::coroutine_handle<Routine::promise_type> routine) const;
  void await_resume() const noexcept {}
};

/// Tells the scheduler whether the objects a routine or repeating call belongs to still
/// stand. The scene answers; the scheduler never sees objects themselves.
class ObjectLiveness {
 public:
  virtual bool IsAlive(ObjectId id) const = 0;
  /// Alive and in the active hierarchy.
  virtual bool IsActive(ObjectId id) const = 0;
  /// Changes every time the object leaves the active hierarchy.
  virtual std::uint32_t ActivationEpoch(ObjectId id) const = 0;

 protected:
  ~ObjectLiveness() = default;
};

class Component;

/// Runs the timed routines and repeating calls of one scene.
class Scheduler {
 public:
  using Method = void (Component::*)();

  Scheduler(const Time& time, const ObjectLiveness& liveness);
  ~Scheduler();
  Scheduler(const Scheduler&) = delete;
  Scheduler& operator=(const Scheduler&) = delete;

  /// Runs the routine's first step now and returns its handle. The routine stops when
  /// `runner` is removed or deactivated, or when the object of the component it is a
  /// member of is removed. On a `runner` that is not active the routine never runs and the
  /// handle is empty.
  RoutineHandle Start(Routine routine, ObjectId runner);
  /// Abandons the routine at its current wait, with no clean-up step. Unknown or ended
  /// handles are ignored.
  void Stop(RoutineHandle handle);
  bool IsRunning(RoutineHandle handle) const;
  std::size_t RoutineCount() const { return slots_.size() - free_.size(); }

  /// Calls `(target->*method)()` after `firstDelay` seconds of game time and then every
  /// `period` seconds. A first delay of 0 or less runs it on the next frame, never within
  /// this call; a period of 0 or less repeats it every frame.
  void StartRepeating(ObjectId owner, Component* target, std::string_view name, Method method,
                      float firstDelay, float period);
  /// Removes every pending run of `name` on `target`.
  void CancelRepeating(const Component* target, std::string_view name);
  void CancelAllRepeating(const Component* target);
  bool IsRepeating(const Component* target, std::string_view name) const;

  /// Frame step 5 (docs/architecture.md): repeating calls that are due, then routines waiting on
  /// seconds or on the next frame.
  void RunDue();
  /// Frame step 9 (docs/architecture.md): routines waiting for the end of the frame.
  void RunEndOfFrame();
  /// Frees the routines whose runner or owner is gone or was deactivated since they started.
  void DropAbandoned();

 private:
  friend struct WaitSeconds;
  friend struct NextFrame;
  friend struct EndOfFrame;

  struct Slot {
    coro::coroutine_handle<Routine::promise_type> handle;
    std::uint32_t generation = 1;
    ObjectId runner;
    std::uint32_t runnerEpoch = 0;
    ObjectId memberOwner;
    bool running = false;
    bool stopRequested = false;
  };
  struct TimedWait {
    double wakeTime;
    std::uint64_t order;  ///< ties wake in the order they began waiting
    std::int64_t frame;   ///< the frame the wait began in; never wakes in that frame
    RoutineHandle routine;
  };
  struct Repeating {
    ObjectId owner;
    Component* target;
    std::string name;
    Method method;
    double dueTime;
    double period;
    std::int64_t startFrame;
    bool cancelled = false;
  };

  void WaitFor(RoutineHandle routine, float seconds);
  void WaitNextFrame(RoutineHandle routine);
  void WaitEndOfFrame(RoutineHandle routine);
  Slot* Find(RoutineHandle handle);
  const Slot* Find(RoutineHandle handle) const;
  bool OwnersStand(const Slot& slot) const;
  void Resume(RoutineHandle handle);
  void Release(std::uint32_t index);
  bool Due(double dueTime) const;
  void SweepCancelledRepeating();

  const Time& time_;
  const ObjectLiveness& liveness_;
  std::vector<Slot> slots_;
  std::vector<std::uint32_t> free_;
  std::vector<RoutineHandle> nextFrame_, nextFrameRunning_;
  std::vector<RoutineHandle> endOfFrame_, endOfFrameRunning_;
  std::vector<TimedWait> timed_;  ///< a min-heap on (wakeTime, order)
  std::uint64_t waitOrder_ = 0;
  std::vector<Repeating> repeating_;  ///< in the order they were started
  /// Where each component's repeating calls stand in `repeating_`, so cancelling one is not
  /// a walk over every call of the scene; rebuilt when cancelled calls are swept out.
  using RepeatingOf = std::unordered_map<const Component*, std::vector<std::uint32_t>>;
  RepeatingOf repeatingOf_;
  /// Entries of removed components, lists emptied but with their room, for the next
  /// component that starts a call: pooled zombies come and go all game long.
  std::vector<RepeatingOf::node_type> spareRepeatingOf_;
  bool sweepRepeating_ = false;
  bool runningRepeating_ = false;
};

}  // namespace rw
