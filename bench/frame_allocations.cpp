// Heap allocations in real play: the autoplay bot on the shipped Yard, run in-process as
// `rotwalker --headless --scene Yard --autoplay --seconds 600 --seed 3` runs it, with every
// operator new counted around each frame. Reports, over the frames after
// the first ten seconds (loading and the first wave's set-up), the share of frames that
// allocate nothing, the allocations per frame, and the worst frame.
//
//   ./bench_frame_allocations [--benchmark_filter=...]
// Under callgrind, the callers of operator new say where the rest come from.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <sstream>
#include <string>

#include "app/headless_runner.h"
#include "app/options.h"
#include "platform/scene.h"

// Counting every heap allocation: the replaced global new and delete pair malloc with free,
// which GCC cannot tell from a mismatched pair once it inlines them.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

namespace {

std::atomic<std::size_t> allocations{0};

void* Allocate(std::size_t size) noexcept {
  allocations.fetch_add(1, std::memory_order_relaxed);
  return std::malloc(size ? size : 1);
}

}  // namespace

void* operator new(std::size_t size) {
  if (void* block = Allocate(size)) return block;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
  if (void* block = Allocate(size)) return block;
  throw std::bad_alloc();
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  return Allocate(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  return Allocate(size);
}
void operator delete(void* block) noexcept {
  std::free(block);
}
void operator delete[](void* block) noexcept {
  std::free(block);
}
void operator delete(void* block, std::size_t) noexcept {
  std::free(block);
}
void operator delete[](void* block, std::size_t) noexcept {
  std::free(block);
}
void operator delete(void* block, const std::nothrow_t&) noexcept {
  std::free(block);
}
void operator delete[](void* block, const std::nothrow_t&) noexcept {
  std::free(block);
}

namespace rw {
namespace {

constexpr double kSettleSeconds = 10;

std::filesystem::path FreshDataDirectory() {
  std::string pattern =
      (std::filesystem::temp_directory_path() / "rotwalker-bench-XXXXXX").string();
  if (!mkdtemp(pattern.data())) std::abort();
  return pattern;
}

struct FrameCounts {
  std::int64_t frames = 0;
  std::int64_t freeFrames = 0;
  std::size_t allocations = 0;
  std::size_t worst = 0;
};

void BM_AllocationsPerFrameOfAutoplay(benchmark::State& state) {
  Options options;
  options.headless = true;
  options.scene = "Yard";
  options.autoplay = true;
  options.seconds = static_cast<double>(state.range(0));
  options.seed = 3;
  const auto frames = std::llround(*options.seconds / options.frameTime);
  FrameCounts counts;
  for (auto _ : state) {
    options.dataDirectory = FreshDataDirectory();
    std::ostringstream out, err;
    int exitCode = 0;
    counts = {};
    if (auto run = HeadlessRun::Start(options, out, err, exitCode)) {
      for (std::int64_t frame = 0; frame < frames; ++frame) {
        const std::size_t before = allocations.load();
        run->StepFrame();
        const std::size_t made = allocations.load() - before;
        if (run->scene().time().time <= kSettleSeconds) continue;
        ++counts.frames;
        counts.freeFrames += made == 0;
        counts.allocations += made;
        counts.worst = std::max(counts.worst, made);
      }
      exitCode = run->Finish(0);
    }
    if (exitCode != 0) state.SkipWithError(err.str().c_str());
    std::filesystem::remove_all(options.dataDirectory);
  }
  const auto counted = static_cast<double>(std::max<std::int64_t>(counts.frames, 1));
  state.counters["frames"] = static_cast<double>(counts.frames);
  state.counters["allocFreePercent"] = 100.0 * static_cast<double>(counts.freeFrames) / counted;
  state.counters["allocsPerFrame"] = static_cast<double>(counts.allocations) / counted;
  state.counters["worstFrame"] = static_cast<double>(counts.worst);
}
BENCHMARK(BM_AllocationsPerFrameOfAutoplay)
    ->Name("AutoplayYardSeed3")
    ->Arg(600)
    ->ArgName("seconds")
    ->Unit(benchmark::kSecond)
    ->Iterations(1)
    ->UseRealTime();

}  // namespace
}  // namespace rw

BENCHMARK_MAIN();
