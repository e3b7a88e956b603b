// Cost of the frame loop: ticking components, resuming routines, allocations per frame.

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "platform/scene.h"

namespace {

// Every heap allocation of the process is counted, so a frame that allocates shows up.
// The replacement pairs malloc with free itself, which GCC cannot see through.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
std::atomic<std::size_t> allocations{0};

}  // namespace

void* operator new(std::size_t size) {
  allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* memory = std::malloc(size ? size : 1)) return memory;
  throw std::bad_alloc();
}
void operator delete(void* memory) noexcept {
  std::free(memory);
}
void operator delete(void* memory, std::size_t) noexcept {
  std::free(memory);
}

namespace {

constexpr int kCount = 10'000;
constexpr float kFrameTime = 1.0f / 60.0f;

class Spinner : public rw::Component {
 public:
  float angle = 0;
  void FrameTick() override { angle += 90.0f * scene().time().deltaTime; }
};

class Idle : public rw::Component {};

class Waiter : public rw::Component {
 public:
  std::int64_t resumes = 0;
  rw::Routine EveryFrame() {
    for (;;) {
      ++resumes;
      co_await rw::NextFrame();
    }
  }
};

// Restarts its own repeating call from inside it, every frame, as a zombie's sight check does.
class Restarter : public rw::Component {
 public:
  void Detect() {
    CancelRepeating("Detect");
    StartRepeating("Detect", &Restarter::Detect, 0, 1);
  }
};

void ReportAllocations(benchmark::State& state, std::size_t before) {
  state.counters["allocs/frame"] = benchmark::Counter(
      static_cast<double>(allocations.load() - before) / static_cast<double>(state.iterations()));
}

// 10,000 components with a frame tick, plus 10,000 without one that must cost nothing.
void BM_FrameOfTickingComponents(benchmark::State& state) {
  rw::Scene scene;
  for (int i = 0; i < kCount; ++i) {
    rw::SceneObject& object = scene.CreateObject("spinner");
    object.AddComponent<Spinner>();
    object.AddComponent<Idle>();
  }
  scene.Step(kFrameTime);
  const std::size_t before = allocations.load();
  for (auto _ : state) scene.Step(kFrameTime);
  ReportAllocations(state, before);
}
BENCHMARK(BM_FrameOfTickingComponents)->Unit(benchmark::kMicrosecond);

// 10,000 routines each waiting on the next frame; the per-resume figure is the frame
// time divided by the routine count.
void BM_FrameOfNextFrameRoutines(benchmark::State& state) {
  rw::Scene scene;
  for (int i = 0; i < kCount; ++i) {
    auto& waiter = scene.CreateObject("waiter").AddComponent<Waiter>();
    waiter.StartRoutine(waiter.EveryFrame());
  }
  scene.Step(kFrameTime);
  const std::size_t before = allocations.load();
  for (auto _ : state) scene.Step(kFrameTime);
  ReportAllocations(state, before);
  // Printed as seconds per resume with an SI prefix (n for nanoseconds).
  state.counters["s/resume"] = benchmark::Counter(
      kCount, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameOfNextFrameRoutines)->Unit(benchmark::kMicrosecond);

// Cancelling and restarting by name must not cost a walk over every call in the scene.
void BM_FrameOfRestartedRepeatingCalls(benchmark::State& state) {
  rw::Scene scene;
  for (int i = 0; i < state.range(0); ++i) {
    auto& restarter = scene.CreateObject("restarter").AddComponent<Restarter>();
    restarter.StartRepeating("Detect", &Restarter::Detect, 0, 1);
  }
  for (int i = 0; i < 3; ++i) scene.Step(kFrameTime);
  const std::size_t before = allocations.load();
  for (auto _ : state) scene.Step(kFrameTime);
  ReportAllocations(state, before);
}
BENCHMARK(BM_FrameOfRestartedRepeatingCalls)
    ->Arg(1'000)
    ->Arg(10'000)
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
