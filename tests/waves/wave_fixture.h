#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "menus/game_manager.h"
#include "platform/animation.h"
#include "platform/physics.h"
#include "platform/ui.h"
#include "support/world.h"
#include "waves/adaptive_spawner.h"
#include "waves/adaptive_zombie_spawner_manager.h"
#include "waves/zombie_spawner_manager.h"

namespace rw::testing {

/// What a wave manager spawned: which template, in which wave, where.
struct Spawn {
  int templateIndex;
  int wave;
  Vector3 position;
};

/// Stands in for a zombie: it records its spawn and may die at once.
class SpawnRecord : public Component {
 public:
  int templateIndex = 0;
  std::vector<Spawn>* log = nullptr;
  std::function<void()> onCreate;
  void OnCreate() override {
    log->push_back({templateIndex, GameManager::wave, transform().position()});
    if (onCreate) onCreate();
  }
};

class WaveTest : public ::testing::Test {
 public:
  WaveTest() {
    GameManager::wave = 1;
    world.scene().AddSystem<Animation>();
  }

  /// Five templates (0 to 2 ordinary, 3 and 4 bosses) whose copies call `onCreate`.
  std::vector<TemplateRef> Templates() {
    std::vector<TemplateRef> templates;
    for (int index = 0; index < 5; ++index) {
      templates.push_back(TemplateRef::FromBuilder("stand-in", [this, index](SceneObject& root) {
        auto& record = root.AddComponent<SpawnRecord>();
        record.templateIndex = index;
        record.log = &spawns;
        record.onCreate = [this] {
          if (killOnSpawn) killOnSpawn();
        };
      }));
    }
    return templates;
  }

  /// Spawns in wave `wave`.
  int SpawnedIn(int wave) const {
    int count = 0;
    for (const Spawn& spawn : spawns) count += spawn.wave == wave;
    return count;
  }

  std::shared_ptr<const AnimatorController> HudController() {
    auto controller = std::make_shared<AnimatorController>();
    controller->parameters = {{"NewWave", AnimatorParameterType::Trigger, 0}};
    controller->states.push_back({"Idle", {}, 1.0f, {}});
    return controller;
  }

  Text& Label(std::string name) { return world.Create(std::move(name)).AddComponent<Text>(); }

  /// Authors the parts every wave manager has (templates, bounds, the HUD) on a dormant
  /// object, lets `author` change it and wakes it.
  template <class M>
  M& Author(std::string_view tag, const std::function<void(M&)>& place,
            const std::function<void(M&)>& author) {
    SceneObject& object = world.scene().CreateDormantObject("Waves");
    object.SetTag(tag);
    auto& manager = object.AddComponent<M>();
    manager.zombiePrefabs = Templates();
    manager.zombieProbabilities = {0.5f, 0.8f, 1.0f};
    place(manager);
    auto& hud = world.Create("HUD").AddComponent<Animator>();
    hud.controller = HudController();
    manager.canvasAnimator = &hud;
    manager.waveText = &Label("Wave");
    manager.zombieCountText = &Label("Alive");
    manager.zombieKillCountText = &Label("Killed");
    if (author) author(manager);
    world.scene().Awaken(object);
    return manager;
  }

  /// A room whose spawn points are its children at these offsets from `center`.
  AdaptiveSpawner& RoomWithPoints(int number, std::string name, Vector3 center,
                                  const std::vector<Vector3>& points) {
    SceneObject& object = world.scene().CreateDormantObject(name);
    object.transform.SetPosition(center);
    for (std::size_t i = 0; i < points.size(); ++i) {
      SceneObject& point =
          world.scene().CreateDormantObject("Point " + std::to_string(i), &object.transform);
      point.transform.localPosition = points[i];
    }
    auto& room = object.AddComponent<AdaptiveSpawner>();
    room.room = number;
    room.roomName = std::move(name);
    world.scene().Awaken(object);
    return room;
  }

  World world;
  std::vector<Spawn> spawns;
  /// Set to have every spawn reported dead at once (as a kill from elsewhere).
  std::function<void()> killOnSpawn;
};

/// The fixed spawner with two spawn points, as the shared wave tests see it.
struct FixedSpawns {
  using Manager = ZombieSpawnerManager;
  static constexpr std::string_view kType = "ZombieSpawnerManager";
  static constexpr int kWaveEndsAtMostAlive = 3;

  static Manager& Make(WaveTest& test, const std::function<void(Manager&)>& author) {
    return test.Author<Manager>(
        kType,
        [&test](Manager& manager) {
          for (float x : {-10.0f, 10.0f}) {
            SceneObject& point = test.world.Create("Spawn point");
            point.transform.SetPosition({x, 0, 20});
            manager.zombieSpawners.emplace_back(point.transform);
          }
        },
        author);
  }
};

/// The room-adaptive spawner with one room of one spawn point.
struct RoomSpawns {
  using Manager = AdaptiveZombieSpawnerManager;
  static constexpr std::string_view kType = "AdaptiveZombieSpawnerManager";
  static constexpr int kWaveEndsAtMostAlive = 0;

  static Manager& Make(WaveTest& test, const std::function<void(Manager&)>& author) {
    AdaptiveSpawner& hall = test.RoomWithPoints(0, "Hall", {0, 0, 0}, {{1, 0, 1}});
    return test.Author<Manager>(
        kType, [&hall](Manager& manager) { manager.zombieSpawners.emplace_back(&hall); }, author);
  }
};

}  // namespace rw::testing
