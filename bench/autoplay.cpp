// Whole runs of the Yard as `rotwalker --headless --scene Yard --autoplay` makes them: ten
// simulated minutes of the bot playing, and the start-up to the first simulated frame.
// Reported beside the wall time: how many times faster than real time the run went, the
// waves it reached and the process's peak resident memory.

#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>

#include "app/headless_runner.h"
#include "app/options.h"

namespace rw {
namespace {

std::filesystem::path FreshDataDirectory() {
  std::string pattern =
      (std::filesystem::temp_directory_path() / "rotwalker-bench-XXXXXX").string();
  if (!mkdtemp(pattern.data())) std::abort();
  return pattern;
}

double PeakMegabytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss / 1024.0;  // kilobytes on Linux
}

int WavesReached(const std::string& output) {
  const std::string marker = "waves reached ";
  const std::size_t at = output.rfind(marker);
  return at == std::string::npos ? 0 : std::atoi(output.c_str() + at + marker.size());
}

void BM_TenMinutesOfAutoplay(benchmark::State& state) {
  Options options;
  options.headless = true;
  options.scene = "Yard";
  options.autoplay = true;
  options.seconds = 600;
  options.seed = 3;
  int waves = 0;
  for (auto _ : state) {
    options.dataDirectory = FreshDataDirectory();
    std::ostringstream out, err;
    if (RunHeadless(options, out, err) != 0) state.SkipWithError(err.str().c_str());
    waves = WavesReached(out.str());
    std::filesystem::remove_all(options.dataDirectory);
  }
  state.counters["wavesReached"] = waves;
  state.counters["timesRealTime"] = benchmark::Counter(
      600.0 * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["peakMB"] = PeakMegabytes();
}
BENCHMARK(BM_TenMinutesOfAutoplay)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

void BM_StartToFirstFrame(benchmark::State& state) {
  Options options;
  options.headless = true;
  options.scene = "Yard";
  options.frames = 1;
  for (auto _ : state) {
    options.dataDirectory = FreshDataDirectory();
    std::ostringstream out, err;
    if (RunHeadless(options, out, err) != 0) state.SkipWithError(err.str().c_str());
    std::filesystem::remove_all(options.dataDirectory);
  }
}
BENCHMARK(BM_StartToFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

}  // namespace
}  // namespace rw

BENCHMARK_MAIN();
