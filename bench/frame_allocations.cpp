// Heap allocations in real play: the autoplay bot on the shipped Yard, run in-process as
// `rotwalker --headless --scene Yard --autoplay --seconds 600 --seed 3` runs it, with every
// operator new counted around each frame. Reports, over the frames after
// the first ten seconds (loading and the first wave's set-up), the share of frames that
// allocate nothing, the allocations per frame, and the worst frame.
//
//   ./bench_frame_allocations [--sites[=N]] [--benchmark_filter=...]
//
// --sites also records a backtrace of every allocation in those frames and prints the N
// call sites (20 by default) that allocate most, with the callers of each; it slows the run
// several times, so its time says nothing.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <new>
#include <sstream>
#include <string>
#include <string_view>

#include "allocation_sites.h"
#include "app/headless_runner.h"
#include "app/options.h"
#include "platform/scene.h"

// Counting every heap allocation: the replaced global new and delete pair malloc with free,
// which GCC cannot tell from a mismatched pair once it inlines them.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

namespace {

std::atomic<std::size_t> allocations{0};
rw::bench::AllocationSites sites;

// Inlined into each operator new, so a recorded backtrace starts there.
[[gnu::always_inline]] inline void* Allocate(std::size_t size) noexcept {
  allocations.fetch_add(1, std::memory_order_relaxed);
  if (sites.enabled()) sites.Record();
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
std::int64_t countedFrames = 0;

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
        const bool counted = run->scene().time().time > kSettleSeconds;
        if (sites.enabled()) sites.EndFrame(counted);
        if (!counted) continue;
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
  countedFrames = counts.frames;
}
BENCHMARK(BM_AllocationsPerFrameOfAutoplay)
    ->Name("AutoplayYardSeed3")
    ->Arg(600)
    ->ArgName("seconds")
    ->Unit(benchmark::kSecond)
    ->Iterations(1)
    ->UseRealTime();

/// Takes `--sites[=N]` out of the arguments; 0 when absent.
std::size_t TakeSitesFlag(int& argc, char** argv) {
  constexpr std::string_view kFlag = "--sites";
  constexpr std::size_t kDefaultTop = 20;
  std::size_t top = 0;
  int kept = 1;
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    if (argument == kFlag) {
      top = kDefaultTop;
    } else if (argument.starts_with(kFlag) && argument[kFlag.size()] == '=') {
      const std::string_view count = argument.substr(kFlag.size() + 1);
      const auto [end, error] = std::from_chars(count.data(), count.data() + count.size(), top);
      if (error != std::errc() || end != count.data() + count.size() || top == 0) {
        std::cerr << "--sites=N wants a number of call sites above 0, not \"" << count << "\"\n";
        std::exit(1);
      }
    } else {
      argv[kept++] = argv[i];
    }
  }
  argc = kept;
  return top;
}

}  // namespace
}  // namespace rw

int main(int argc, char** argv) {
  const std::size_t top = rw::TakeSitesFlag(argc, argv);
  if (top) sites.Enable();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  if (top) sites.Print(std::cout, top, rw::countedFrames);
  benchmark::Shutdown();
  return 0;
}
