#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "menus/game_manager.h"
#include "platform/animation.h"
#include "platform/physics.h"
#include "platform/ui.h"
#include "support/world.h"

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
 protected:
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

  World world;
  std::vector<Spawn> spawns;
  /// Set to have every spawn reported dead at once (as a kill from elsewhere).
  std::function<void()> killOnSpawn;
};

}  // namespace rw::testing
