// Cost of synthesising the game's sound effects from their recipes, which happens the first
// time each is used.

#include <benchmark/benchmark.h>

#include "platform/audio.h"

namespace {

void SynthesiseEveryGameSound(benchmark::State& state) {
  rw::AudioClipLibrary& names = rw::AudioClips::Library();
  const std::vector<std::string> recipes = names.Names();
  double seconds = 0;
  for (auto _ : state) {
    rw::AudioClipLibrary fresh(names.folder());  // an empty cache every time
    seconds = 0;
    for (const std::string& recipe : recipes) seconds += fresh.Get(recipe)->length();
    benchmark::DoNotOptimize(seconds);
  }
  state.counters["clips"] = double(recipes.size());
  state.counters["audio_seconds"] = seconds;
}
BENCHMARK(SynthesiseEveryGameSound)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
