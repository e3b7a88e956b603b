// Cost of animating a wave of zombies: state machines with cross-fades, posed limbs and
// root-motion reports, one frame at a time.

#include <benchmark/benchmark.h>

#include "platform/animation.h"

namespace {

// The track paths must match the objects AnimateZombies creates below each zombie, and the
// parameter names those it sets. Speed 1 leads from Idle to Walk and 0 back again; Attack can
// start from any state and leaves for Walk at its exit time.
constexpr const char* kZombie = R"({
  "parameters": [{"name": "Speed", "type": "int"}, {"name": "Attack", "type": "trigger"}],
  "states": [
    {"name": "Idle", "clip": {"length": 2, "tracks": [
      {"path": "Hips/Spine/Chest", "property": "rotation", "keys": [[0, [0, 0, 0]], [1, [5, 0, 0]], [2, [0, 0, 0]]]},
      {"path": "Hips/Spine/Chest/Head", "property": "rotation", "keys": [[0, [0, -10, 0]], [2, [0, 10, 0]]]}]},
     "transitions": [{"to": "Walk", "conditions": [{"parameter": "Speed", "mode": "equals", "threshold": 1}], "duration": 0.2}]},
    {"name": "Walk", "clip": {"length": 1.2, "rootMotion": [[0, [0, 0, 0]], [1.2, [0, 0, 1.4]]], "tracks": [
      {"path": "Hips", "property": "position", "keys": [[0, [0, 1, 0]], [0.6, [0, 1.05, 0]], [1.2, [0, 1, 0]]]},
      {"path": "Hips/LeftLeg", "property": "rotation", "keys": [[0, [30, 0, 0]], [0.6, [-30, 0, 0]], [1.2, [30, 0, 0]]]},
      {"path": "Hips/RightLeg", "property": "rotation", "keys": [[0, [-30, 0, 0]], [0.6, [30, 0, 0]], [1.2, [-30, 0, 0]]]}]},
     "transitions": [{"to": "Idle", "conditions": [{"parameter": "Speed", "mode": "equals", "threshold": 0}], "duration": 0.2}]},
    {"name": "Attack", "clip": {"length": 2, "loop": false, "tracks": [
      {"path": "Hips/Spine/Chest", "property": "rotation", "keys": [[0, [0, 0, 0]], [1, [30, 0, 0]], [2, [0, 0, 0]]]}]},
     "transitions": [{"to": "Walk", "exitTime": 1, "duration": 0.25}]}
  ],
  "anyState": [{"to": "Attack", "conditions": [{"parameter": "Attack", "mode": "if"}], "duration": 0.1}]
})";

class SpeedReader : public rw::Component {
 public:
  // Sums the steps as vectors, so movement in opposite directions cancels out.
  void OnRootMotion(const rw::RootMotion& motion) override { travelled += motion.deltaPosition; }
  rw::Vector3 travelled{0, 0, 0};
};

void AnimateZombies(benchmark::State& state) {
  // One parsed controller is shared by all the animators, and parsing stays outside the timed
  // loop.
  auto controller =
      std::make_shared<const rw::AnimatorController>(rw::ParseAnimatorController(kZombie, "bench"));
  rw::Scene scene;
  scene.AddSystem<rw::Animation>();
  std::vector<rw::Animator*> animators;
  for (int i = 0; i < state.range(0); ++i) {
    rw::SceneObject& zombie = scene.CreateObject("Zombie");
    rw::SceneObject& hips = scene.CreateObject("Hips", &zombie.transform);
    rw::SceneObject& spine = scene.CreateObject("Spine", &hips.transform);
    rw::SceneObject& chest = scene.CreateObject("Chest", &spine.transform);
    scene.CreateObject("Head", &chest.transform);
    scene.CreateObject("LeftLeg", &hips.transform);
    scene.CreateObject("RightLeg", &hips.transform);
    auto& animator = zombie.AddComponent<rw::Animator>();
    animator.controller = controller;
    animator.applyRootMotion = true;
    zombie.AddComponent<SpeedReader>();
    animators.push_back(&animator);
  }
  // Starts at 0 with each new scene, so every run of the benchmark sees the same sequence of
  // changes.
  int frame = 0;
  for (auto _ : state) {
    // Every zombie changes gait now and then, and attacks, so cross-fades are always running.
    for (std::size_t i = 0; i < animators.size(); ++i) {
      // Adding i staggers the zombies by a frame each. Zombie 0 gets Speed 0 at frame 0 and 1 at
      // frame 90; zombie 1 gets 1 at frame 89 and 0 at frame 179. With 200 zombies, two or three
      // are set in every frame.
      if ((frame + int(i)) % 90 == 0) animators[i]->SetInteger("Speed", (frame / 90 + int(i)) % 2);
      // Every 240 frames is four simulated seconds, twice the length of the Attack clip.
      if ((frame + int(i)) % 240 == 0) animators[i]->SetTrigger("Attack");
    }
    scene.Step(1.0f / 60);
    ++frame;
  }
  // One item is one zombie for one frame, so the rates for 30 and 200 zombies compare directly.
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(AnimateZombies)->Arg(30)->Arg(200);

}  // namespace

BENCHMARK_MAIN();
