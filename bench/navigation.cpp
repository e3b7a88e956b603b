// Cost of navigation: building the mesh of a 100 m x 100 m town, and one frame of a crowd
// of zombies chasing the player across it.

#include <benchmark/benchmark.h>

#include <cmath>
#include <stdexcept>
#include <vector>

#include "platform/navigation.h"
#include "platform/random.h"
#include "platform/scene.h"

namespace {

constexpr float kMapSize = 100.0f;  // metres along x and z, centred on the origin
constexpr float kFrameTime = 1.0f / 60.0f;

// Ground, a grid of blocks of buildings with streets between them, some turned, and crates
// scattered in the streets.
rw::NavGeometry Town() {
  rw::NavGeometry town;
  const rw::Quaternion upright{1, 0, 0, 0};
  town.AddBox({0, -0.5f, 0}, upright, {kMapSize, 1, kMapSize});
  rw::Random random(7);
  constexpr int kBlocks = 7;
  constexpr float kBlock = kMapSize / kBlocks;
  for (int i = 0; i < kBlocks; ++i) {
    for (int j = 0; j < kBlocks; ++j) {
      if (i == kBlocks / 2 && j == kBlocks / 2) continue;  // an open square in the middle
      const rw::Vector3 center{-kMapSize / 2 + (i + 0.5f) * kBlock, 0,
                               -kMapSize / 2 + (j + 0.5f) * kBlock};
      const rw::Vector3 size{random.Range(4.0f, 9.0f), random.Range(3.0f, 12.0f),
                             random.Range(4.0f, 9.0f)};
      const float turn = random.Range(0, 4) == 0 ? random.Range(-30.0f, 30.0f) : 0.0f;
      town.AddBox(center + rw::Vector3{0, size.y / 2, 0}, rw::Euler(0, turn, 0), size);
    }
  }
  for (int crate = 0; crate < 120; ++crate) {
    const rw::Vector3 at{random.Range(-48.0f, 48.0f), 0.5f, random.Range(-48.0f, 48.0f)};
    town.AddBox(at, rw::Euler(0, random.Range(0.0f, 90.0f), 0), {1, 1, 1});
  }
  return town;
}

rw::NavMesh BuildTown(const rw::NavGeometry& town, const rw::NavMeshSettings& settings) {
  rw::NavMeshBuild build = rw::NavMeshBuild::From(town, settings);
  if (!build.mesh) throw std::runtime_error(build.error);
  return std::move(*build.mesh);
}

// Argument: tile size in voxels, 0 for one tile.
void BM_BuildTownNavMesh(benchmark::State& state) {
  const rw::NavGeometry town = Town();
  rw::NavMeshSettings settings;
  settings.tileSize = static_cast<int>(state.range(0));
  int polygons = 0, tiles = 0;
  for (auto _ : state) {
    rw::NavMesh mesh = BuildTown(town, settings);
    polygons = mesh.polygonCount();
    tiles = mesh.tileCount();
    benchmark::DoNotOptimize(mesh);
  }
  state.counters["polygons"] = polygons;
  state.counters["tiles"] = tiles;
  state.counters["triangles"] = static_cast<double>(town.triangleCount());
}
BENCHMARK(BM_BuildTownNavMesh)->Arg(0)->Arg(64)->Arg(128)->Arg(256)->Unit(benchmark::kMillisecond);

// Arguments: number of zombies, frames between re-aims. Every zombie re-aims at the player,
// who walks a circle round the middle square at 3 m/s, and the crowd moves them all.
// Zombies start spread over the whole town and converge on the player during the run.
void BM_CrowdChasingThePlayer(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  const int reaimEvery = static_cast<int>(state.range(1));
  rw::Scene scene;
  rw::Navigation& navigation = scene.AddSystem<rw::Navigation>(scene);
  navigation.SetNavMesh(BuildTown(Town(), {}));

  rw::Random random(11);
  std::vector<rw::NavMeshAgent*> zombies;
  while (static_cast<int>(zombies.size()) < count) {
    const rw::Vector3 candidate{random.Range(-48.0f, 48.0f), 0, random.Range(-48.0f, 48.0f)};
    const rw::NavMeshHit hit = navigation.SamplePosition(candidate, 1.0f, 1);
    if (!hit.hit) continue;
    rw::SceneObject& zombie = scene.CreateObject("zombie");
    zombie.transform.SetPosition(hit.position);
    zombies.push_back(&zombie.AddComponent<rw::NavMeshAgent>());
  }

  int frames = 0;
  auto frame = [&] {
    const float angle = static_cast<float>(frames) * kFrameTime * 3.0f / 5.0f;
    const rw::Vector3 player{5 * std::cos(angle), 0, 5 * std::sin(angle)};
    if (frames++ % reaimEvery == 0) {
      for (rw::NavMeshAgent* zombie : zombies) zombie->SetDestination(player);
    }
    navigation.Update(kFrameTime);
  };
  for (int warmUp = 0; warmUp < 30; ++warmUp) frame();
  for (auto _ : state) frame();
  state.counters["placed"] = navigation.placedAgentCount();
  state.counters["us/agent"] =
      benchmark::Counter(static_cast<double>(count) * static_cast<double>(state.iterations()),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_CrowdChasingThePlayer)
    ->ArgsProduct({{50, 200, 250, 500}, {1, 60}})
    ->Iterations(600)
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
