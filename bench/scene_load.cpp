// Loading a scene file of about 2,000 objects and 6,000 components: reading, checking,
// creating, reference resolution and the OnCreate/OnEnable pass; and a level change between
// two scenes of 100,000 objects, where releasing the old ones counts too.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

#include "platform/content.h"
#include "platform/scene_loading.h"

namespace rw {
namespace {

// The fields named in Describe are the ones a scene file can set. The member current is left out
// of that list, so OnCreate derives it from health, which must hold its loaded value by then.
class Health : public Component {
 public:
  float health = 100;
  float regeneration = 1;
  Ref<SceneObject> target;
  void OnCreate() override { current = health; }
  float current = 0;
  static void Describe(Schema<Health>& s) {
    s.Field("health", &Health::health);
    s.Field("regeneration", &Health::regeneration);
    s.Field("target", &Health::target);
  }
};

class Motion : public Component {
 public:
  Vector3 velocity{0, 0, 0};
  Quaternion facing{1, 0, 0, 0};
  std::vector<Vector3> waypoints;
  static void Describe(Schema<Motion>& s) {
    s.Field("velocity", &Motion::velocity);
    s.Field("facing", &Motion::facing);
    s.Field("waypoints", &Motion::waypoints);
  }
};

class Label : public Component {
 public:
  std::string text;
  Color color{1, 1, 1, 1};
  Ref<Health> health;
  static void Describe(Schema<Label>& s) {
    s.Field("text", &Label::text);
    s.Field("color", &Label::color);
    s.Field("health", &Label::health);
  }
};

// Built once, on the first call, and shared by all the benchmarks. The names given to Add must
// match the "type" strings in the JSON below.
const ComponentRegistry& Registry() {
  static const ComponentRegistry registry = [] {
    ComponentRegistry r;
    r.Add<Health>("Health");
    r.Add<Motion>("Motion");
    r.Add<Label>("Label");
    return r;
  }();
  return registry;
}

// Together these give 400 * 3 + 800 = 2,000 objects and 400 * 9 + 800 * 3 = 6,000 components.
constexpr int kInstances = 400;     // of a 3-object template with 9 components
constexpr int kPlainObjects = 800;  // with 3 components each

// The fields cover different kinds of value: plain numbers, vectors, a list of vectors, a hex
// colour, a facing written as three numbers, and references that start with "@". Components
// without "fields" are here too.
const char* kWalker = R"({
  "name": "Walker", "tag": "Zombie",
  "components": [
    {"type": "Health", "fields": {"health": 150, "target": "@Head"}},
    {"type": "Motion", "fields": {"velocity": [0, 0, 1], "facing": [0, 45, 0]}},
    {"type": "Label", "fields": {"text": "walker", "health": "@"}}],
  "children": [
    {"name": "Head", "transform": {"position": [0, 1.7, 0]}, "components": [
      {"type": "Health", "fields": {"health": 40}}, {"type": "Motion"},
      {"type": "Label", "fields": {"color": "#ff0000"}}]},
    {"name": "Body", "transform": {"position": [0, 1, 0]}, "components": [
      {"type": "Health"}, {"type": "Motion", "fields": {"waypoints": [[0, 0, 0], [1, 0, 1]]}},
      {"type": "Label", "fields": {"health": "@Body"}}]}
  ]})";

// Walkers stand in rows of 40, so walker 85 gets position [5, 0, 2]. Each also carries its own
// Health value, 185 for that one, where the template says 150. Each walker entry ends in a comma
// because props follow it; only the last prop leaves the comma out.
std::string SceneText() {
  std::string text = "{\"objects\": [\n";
  for (int i = 0; i < kInstances; ++i) {
    text += "{\"template\": \"walker\", \"name\": \"Walker " + std::to_string(i) +
            "\", \"transform\": {\"position\": [" + std::to_string(i % 40) + ", 0, " +
            std::to_string(i / 40) + "]}, \"components\": [{\"type\": \"Health\", \"fields\": " +
            "{\"health\": " + std::to_string(100 + i) + "}}]},\n";
  }
  // Two props share a target: props 10 and 11 both name "@Walker 5/Head". The highest index used
  // is 799 / 2 = 399, the last walker, so kPlainObjects must not exceed twice kInstances or some
  // references would name walkers that do not exist.
  for (int i = 0; i < kPlainObjects; ++i) {
    text += "{\"name\": \"Prop " + std::to_string(i) + "\", \"components\": [" +
            "{\"type\": \"Health\", \"fields\": {\"target\": \"@Walker " + std::to_string(i / 2) +
            "/Head\"}}, {\"type\": \"Motion\", \"fields\": {\"velocity\": [1, 2, 3]}}, " +
            "{\"type\": \"Label\", \"fields\": {\"text\": \"prop\", \"health\": \"@Prop " +
            std::to_string(i) + "\"}}]}" + (i + 1 < kPlainObjects ? ",\n" : "\n");
  }
  return text + "]}\n";
}

constexpr int kLargeScene = 100000;  // plain objects, for the cost of releasing them

// One Health per object, with no templates and no references, so object count dominates this
// scene.
std::string LargeSceneText() {
  std::string text = "{\"objects\": [\n";
  for (int i = 0; i < kLargeScene; ++i) {
    text += "{\"name\": \"Crate " + std::to_string(i) +
            "\", \"components\": [{\"type\": \"Health\"}]}" + (i + 1 < kLargeScene ? ",\n" : "\n");
  }
  return text + "]}\n";
}

/// A content directory with the scene and its template, removed at exit.
class BenchContent {
 public:
  BenchContent() {
    // mkdtemp writes the chosen name over the X characters in place, so the pattern has to be a
    // modifiable string.
    std::string pattern =
        (std::filesystem::temp_directory_path() / "rotwalker-bench-XXXXXX").string();
    directory_ = mkdtemp(pattern.data());
    std::filesystem::create_directories(directory_ / "scenes");
    std::filesystem::create_directories(directory_ / "templates");
    // Each stream is a temporary that closes at the end of its statement, so the files are
    // complete before a benchmark reads them.
    std::ofstream(directory_ / "templates" / "walker.json") << kWalker;
    std::ofstream(directory_ / "scenes" / "Crowd.json") << SceneText();
    std::ofstream(directory_ / "scenes" / "Field.json") << LargeSceneText();
    std::ofstream(directory_ / "scenes" / "build_list.json") << R"({"scenes": ["Crowd", "Field"]})";
  }
  ~BenchContent() { std::filesystem::remove_all(directory_); }
  const std::filesystem::path& directory() const { return directory_; }

 private:
  std::filesystem::path directory_;
};

// The first call writes the files and later calls reuse them. The static object is destroyed at
// normal exit, which deletes the directory.
const BenchContent& Content() {
  static const BenchContent content;
  return content;
}

// Call this after the timing loop: the scene pointers are null until an iteration has run, and the
// component walk should not be measured. The objects are reached from the roots, so the count
// covers children as well.
void Report(benchmark::State& state, const Scene& scene) {
  std::size_t components = 0;
  for (SceneObject* root : scene.RootObjects()) {
    std::vector<Component*> all = root->GetComponentsInChildren<Component>(true);
    components += all.size();
  }
  state.counters["objects"] = double(scene.objectCount());
  state.counters["components"] = double(components);
}

// Everything a first load does, the template read included.
void BM_LoadSceneCold(benchmark::State& state) {
  // Declared outside the loop so that the last scene survives for Report. Assigning a new scene
  // destroys the previous one while the timer is paused.
  std::unique_ptr<Scene> scene;
  for (auto _ : state) {
    state.PauseTiming();
    scene = std::make_unique<Scene>();
    state.ResumeTiming();
    // A new library in each iteration keeps the template unread, which is what makes this load
    // cold.
    ContentLibrary content(Registry(), Content().directory());
    if (auto error = content.LoadScene(*scene, "Crowd"))
      state.SkipWithError(error->message.c_str());
  }
  Report(state, *scene);
}
BENCHMARK(BM_LoadSceneCold)->Unit(benchmark::kMillisecond);

// A reload with the template already read.
void BM_LoadSceneWarm(benchmark::State& state) {
  // One library serves all the iterations, so what it has read stays available to the next load.
  ContentLibrary content(Registry(), Content().directory());
  std::unique_ptr<Scene> scene;
  for (auto _ : state) {
    state.PauseTiming();
    scene = std::make_unique<Scene>();
    state.ResumeTiming();
    if (auto error = content.LoadScene(*scene, "Crowd"))
      state.SkipWithError(error->message.c_str());
  }
  Report(state, *scene);
}
BENCHMARK(BM_LoadSceneWarm)->Unit(benchmark::kMillisecond);

// The loader spreading the same load over frames: the counter says how many.
void BM_LoadSceneAsync(benchmark::State& state) {
  ContentLibrary content(Registry(), Content().directory());
  std::unique_ptr<Scene> scene;
  int frames = 0;
  for (auto _ : state) {
    state.PauseTiming();
    scene = std::make_unique<Scene>();
    // The loader is a system of the scene, so each new scene needs its own. Adding it is kept out
    // of the timing.
    auto& loader = scene->AddSystem<SceneLoader>(*scene, content, BuildList({"Crowd"}));
    state.ResumeTiming();
    auto operation = loader.LoadAsync("Crowd");
    frames = 0;
    // Loading advances as the scene is stepped, so the loop drives it until done. The count
    // restarts in each iteration, so the counter shows the frames of the last load, not a total.
    while (!operation->done()) {
      scene->Step(1.0f / 60.0f);
      ++frames;
    }
    if (operation->failed()) state.SkipWithError(operation->error().c_str());
  }
  state.counters["frames"] = frames;
  Report(state, *scene);
}
BENCHMARK(BM_LoadSceneAsync)->Unit(benchmark::kMillisecond);

// A level change between two 100,000-object scenes, as the loader does it: the old
// objects are released, then the new ones read and built over frames.
void BM_ReplaceLargeScene(benchmark::State& state) {
  ContentLibrary content(Registry(), Content().directory());
  std::unique_ptr<Scene> scene;
  for (auto _ : state) {
    state.PauseTiming();
    // Destroys the old scene before the next is constructed; assignment alone would construct the
    // new one first. The timer is paused, so this teardown is not part of the result.
    scene.reset();
    scene = std::make_unique<Scene>();
    auto& loader = scene->AddSystem<SceneLoader>(*scene, content, BuildList({"Crowd", "Field"}));
    // Puts the first 100,000 objects in place untimed, so that the timed LoadAsync has a full
    // scene to release.
    if (auto error = loader.LoadNow("Field")) state.SkipWithError(error->message.c_str());
    state.ResumeTiming();
    auto operation = loader.LoadAsync("Field");
    while (!operation->done()) scene->Step(1.0f / 60.0f);
    if (operation->failed()) state.SkipWithError(operation->error().c_str());
  }
  Report(state, *scene);
}
// The count is fixed because each iteration also does a full untimed load, which adds to the
// running time without showing in the measured time.
BENCHMARK(BM_ReplaceLargeScene)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace rw

BENCHMARK_MAIN();
