// Cost of synthesising the game's sound effects from their recipes, which happens the first
// time each is used.

#include <benchmark/benchmark.h>

#include "platform/audio.h"
#include "platform/content.h"

namespace {

void SynthesiseEveryGameSound(benchmark::State& state) {
  const std::filesystem::path folder = rw::DefaultContentDirectory() / "sounds";
  const std::vector<std::string> recipes = rw::SoundRecipeNames(folder);
  double seconds = 0;
  for (auto _ : state) {
    rw::AudioClipLibrary fresh(folder);  // an empty cache every time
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
