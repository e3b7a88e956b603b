// A horde chasing the player on a 100 m map: the authored zombie template with its full
// logic, animator, navigation agent, hit-box limbs and physics, stepped at 60 Hz. Reports
// the time and the heap allocations per frame once the horde has settled into the chase.
//
// Instructions per frame for the growth check: run under callgrind with
//   valgrind --tool=callgrind --toggle-collect='*HordeFrame*' ./bench_horde
//     --benchmark_filter='Horde/250$' --benchmark_min_time=0.05
// and compare the totals of /250 and /500 (divide each by the calls of HordeFrame).
// Keeping Bullet in step with the transforms is weighed against Bullet's own step over the
// same 30 frames of 200 zombies each time: --benchmark_filter=HordeSteps, and the
// inclusive counts of PhysicsWorld::Impl::Sync and btDiscreteDynamicsWorld::stepSimulation
// (callgrind_annotate --inclusive=yes).

#include <benchmark/benchmark.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <new>
#include <stdexcept>

#include "app/game_components.h"
#include "menus/game_manager.h"
#include "platform/animation.h"
#include "platform/audio.h"
#include "platform/content.h"
#include "platform/navigation.h"
#include "platform/physics.h"
#include "player/player.h"
#include "zombies/zombie.h"

// Counting every heap allocation: the replaced global new and delete pair malloc with free,
// which GCC cannot tell from a mismatched pair once it inlines them.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

namespace {

std::atomic<std::size_t> allocations{0};

}  // namespace

void* operator new(std::size_t size) {
  allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* block = std::malloc(size ? size : 1)) return block;
  throw std::bad_alloc();
}
void operator delete(void* block) noexcept {
  std::free(block);
}
void operator delete(void* block, std::size_t) noexcept {
  std::free(block);
}

namespace {

using namespace rw;

constexpr float kFrame = 1.0f / 60.0f;
constexpr float kHalfMap = 50;  // metres: the map is 100 m across
constexpr float kWarmUpSeconds = 8;

/// A level with a horde around the player; every zombie has noticed the player.
class Horde {
 public:
  explicit Horde(int zombies) {
    RegisterGameComponents(registry_);
    scene_.AddSystem<Audio>(AudioOutput::kNone);
    scene_.AddSystem<Animation>();
    Navigation& navigation = scene_.AddSystem<Navigation>(scene_, CrowdSettings{.maxAgents = 600});
    NavGeometry geometry;
    AddBlock(geometry, {0, -0.5f, 0}, {2 * kHalfMap, 1, 2 * kHalfMap});
    for (int i = 0; i < 12; ++i) {
      const float angle = 0.52f * i;
      AddBlock(geometry, {22 * std::cos(angle), 1, 22 * std::sin(angle)}, {3, 2, 3});
    }
    if (std::string error = navigation.BuildNavMesh(geometry, {}); !error.empty()) {
      throw std::runtime_error(error);
    }

    SceneObject& player = scene_.CreateObject("Player");
    player.SetTag("Player");
    player.SetLayer(layers::kPlayer);
    player.transform.SetPosition({0, 1, 0});
    player.AddComponent<Rigidbody>().isKinematic = true;
    player.AddComponent<CapsuleCollider>().radius = 0.4f;
    Player& vitals = player.AddComponent<Player>();
    vitals.health = 1'000'000'000;  // the horde strikes all run long; the player never dies
    for (const char* hurt : {"player_hurt_1", "player_hurt_2", "player_hurt_3", "player_hurt_4"}) {
      vitals.maleHurt.push_back(content_.assets().Get<AudioClipPtr>(hurt));
    }

    ContentResult<TemplateRef> zombie = content_.LoadTemplate("zombies/walker");
    if (!zombie.ok()) throw std::runtime_error(zombie.error().message);
    GameManager::wave = 1;
    for (int i = 0; i < zombies; ++i) {
      // Rings from 8 to 45 m around the player, clear of the blocks at 22 m.
      const float radius = 8 + std::fmod(i * 7.31f, 37.0f);
      const float angle = i * 2.3999f;
      Vector3 at{radius * std::cos(angle), 0, radius * std::sin(angle)};
      SceneObject* copy = Instantiate(scene_, zombie.value(), at, Quaternion(1, 0, 0, 0));
      copy->GetComponent<Zombie>()->Angry();
    }
    for (int frame = 0; frame < kWarmUpSeconds / kFrame; ++frame) scene_.Step(kFrame);
  }

  [[gnu::noinline]] void HordeFrame() { scene_.Step(kFrame); }

 private:
  void AddBlock(NavGeometry& geometry, Vector3 center, Vector3 size) {
    SceneObject& block = scene_.CreateObject("Block");
    block.transform.SetPosition(center);
    block.AddComponent<BoxCollider>().size = size;
    geometry.AddBox(center, Quaternion(1, 0, 0, 0), size);
  }

  ComponentRegistry registry_;
  Scene scene_{7};
  ContentLibrary content_{registry_};
};

void BM_Horde(benchmark::State& state) {
  Horde horde(static_cast<int>(state.range(0)));
  const std::size_t before = allocations.load();
  std::int64_t frames = 0;
  for (auto _ : state) {
    horde.HordeFrame();
    ++frames;
  }
  state.counters["allocs/frame"] =
      static_cast<double>(allocations.load() - before) / static_cast<double>(frames);
  state.counters["zombies"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_Horde)->Name("Horde")->Arg(50)->Arg(200)->Arg(250)->Arg(500)->Unit(
    benchmark::kMillisecond);
// A set number of frames, so that instruction counts from two builds cover the same play.
BENCHMARK(BM_Horde)->Name("HordeSteps")->Arg(200)->Iterations(30)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
