// What opening a barricade costs the navigation mesh on the shipped Hospital: building
// again only the tiles the rubble stood in, against building the whole map's mesh.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <iostream>
#include <memory>

#include "app/game_services.h"
#include "app/scene_services.h"
#include "level_events/barricade.h"
#include "platform/navigation.h"
#include "platform/physics.h"
#include "platform/rendering.h"

namespace rw {
namespace {

/// The Hospital after its first frame, with the mesh built from its standing barricades.
struct Hospital {
  Hospital() {
    auto list = BuildList::Load(DefaultContentDirectory());
    game = std::make_unique<GameServices>(PreferenceStore::InMemory(),
                                          list.ok() ? list.value() : BuildList(),
                                          DefaultContentDirectory());
    SceneDevices devices;
    devices.renderBackend = std::make_unique<NullBackend>(FrameDetail::kNone);
    services =
        SetUpSceneServices(scene, std::move(devices), *game, Options{}, std::cout, std::cerr);
    if (services->loader->LoadNow("Hospital")) std::abort();
    scene.Step(1.0f / 60.0f);
    rubble = scene.Find("Barricades/WardRubble")->GetComponent<Barricade>()->BlockingCollider();
  }
  Scene scene;
  std::unique_ptr<GameServices> game;
  std::unique_ptr<SceneServices> services;
  BoxCollider* rubble = nullptr;
};

void BM_OpenBarricadeRebuildingItsTiles(benchmark::State& state) {
  Hospital hospital;
  Navigation& navigation = *Navigation::Of(hospital.scene);
  const Bounds bounds = hospital.rubble->bounds();
  hospital.rubble->enabled = false;
  const NavGeometry opened = CollectStaticGeometry(hospital.scene);
  for (auto _ : state) {
    const std::string error = navigation.RebuildArea(opened, bounds.min(), bounds.max());
    if (!error.empty()) state.SkipWithError(error.c_str());
  }
  state.counters["tiles"] = navigation.navMesh().tileCount();
}
BENCHMARK(BM_OpenBarricadeRebuildingItsTiles)->Unit(benchmark::kMillisecond);

void BM_OpenBarricadeBuildingTheWholeMesh(benchmark::State& state) {
  // Two level states in turn, so the kept copy of the last build never serves one.
  Hospital hospital;
  const NavGeometry standing = CollectStaticGeometry(hospital.scene);
  hospital.rubble->enabled = false;
  const NavGeometry opened = CollectStaticGeometry(hospital.scene);
  const NavMeshSettings settings = Navigation::Of(hospital.scene)->navMesh().settings();
  bool open = false;
  for (auto _ : state) {
    open = !open;
    NavMeshBuild build = NavMeshBuild::From(open ? opened : standing, settings);
    if (!build.mesh) state.SkipWithError(build.error.c_str());
    benchmark::DoNotOptimize(build);
  }
}
BENCHMARK(BM_OpenBarricadeBuildingTheWholeMesh)->Unit(benchmark::kMillisecond);

void BM_CollectTheLevelGeometry(benchmark::State& state) {
  Hospital hospital;
  for (auto _ : state) benchmark::DoNotOptimize(CollectStaticGeometry(hospital.scene));
}
BENCHMARK(BM_CollectTheLevelGeometry)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace rw

BENCHMARK_MAIN();
