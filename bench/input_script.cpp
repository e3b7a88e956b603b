// Cost of a long input script: reading 100k events and playing them to the end, one
// frame at a time, the way a headless run does.

#include <benchmark/benchmark.h>

#include <string>
#include <variant>

#include "app/input_script.h"
#include "platform/input/scripted_input.h"
#include "platform/scene.h"

namespace {

// Two generators build JSON scripts of kEvents events, one of taps and key presses, the other of
// drags. One benchmark times parsing alone; the other two share PlayToTheEnd, which parses and
// installs a script with timing paused, then times scene steps until the input reports that it has
// finished.
constexpr int kEvents = 100'000;
constexpr double kFrameTime = 1.0 / 60.0;

// Taps and key presses spread over the run, about two events per frame.
std::string LongScript() {
  std::string text = R"({"events": [)";
  for (int i = 0; i < kEvents; ++i) {
    // Event i starts at i / 120 seconds, so the last one starts near 833 s and a run takes about
    // 50,000 frames.
    const double at = i * kFrameTime / 2;
    if (i > 0) text += ",";
    if (i % 2 == 0) {
      // Taps use even i, so a finger comes round again after 18 events, or 0.15 s, well after its
      // 0.05 s hold has ended.
      text += R"({"at": )" + std::to_string(at) + R"(, "tap": [)" + std::to_string(100 + i % 1700) +
              R"(, 540], "finger": )" + std::to_string(i % 9) + R"(, "hold": 0.05})";
    } else {
      text += R"({"at": )" + std::to_string(at) + R"(, "key": "W", "hold": 0.2})";
    }
  }
  return text + "]}";
}

// Short drags on fingers 1 to 8, one starting every half frame.
std::string LongDragScript() {
  std::string text = R"({"events": [)";
  for (int i = 0; i < kEvents; ++i) {
    const double at = i * kFrameTime / 2;
    if (i > 0) text += ",";
    // A finger is reused after 8 events, about 0.067 s, so its 0.05 s drag is over before the next
    // begins.
    text += R"({"at": )" + std::to_string(at) +
            R"(, "drag": {"from": [1400, 500], "to": [1600, 500], "seconds": 0.05}, "finger": )" +
            std::to_string(1 + i % 8) + "}";
  }
  return text + "]}";
}

void BM_ReadScript(benchmark::State& state) {
  const std::string text = LongScript();
  for (auto _ : state) {
    auto script = rw::ParseInputScript(text, "bench.json");
    benchmark::DoNotOptimize(script);
  }
  state.SetItemsProcessed(state.iterations() * kEvents);
}
BENCHMARK(BM_ReadScript)->Unit(benchmark::kMillisecond);

void PlayToTheEnd(benchmark::State& state, const std::string& text) {
  std::int64_t frames = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto parsed = rw::ParseInputScript(text, "bench.json");
    rw::Scene scene(1);
    rw::ScriptedInput& input = rw::ScriptedInput::Install(scene);
    // std::get throws if parsing gave an error instead of a script, so a bad script cannot be
    // timed as an empty run.
    scene.AddSystem<rw::InputScriptPlayer>(scene, input,
                                           std::move(std::get<rw::InputScript>(parsed)));
    state.ResumeTiming();
    while (!input.finished()) {
      scene.Step(static_cast<float>(kFrameTime));
      ++frames;
    }
  }
  state.counters["frames"] = benchmark::Counter(static_cast<double>(frames) / state.iterations());
  state.SetItemsProcessed(state.iterations() * kEvents);
}

void BM_PlayScriptToTheEnd(benchmark::State& state) {
  PlayToTheEnd(state, LongScript());
}
BENCHMARK(BM_PlayScriptToTheEnd)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_PlayDragsToTheEnd(benchmark::State& state) {
  PlayToTheEnd(state, LongDragScript());
}
BENCHMARK(BM_PlayDragsToTheEnd)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
