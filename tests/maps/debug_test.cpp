#include <gtest/gtest.h>
#include <iostream>
#include "app/game_components.h"
#include "platform/animation.h"
#include "platform/audio.h"
#include "platform/navigation.h"
#include "platform/input/scripted_input.h"
#include "platform/ui/event_system.h"
#include "platform/scene_loading.h"
#include "platform/preferences.h"
#include "platform/video_ads.h"
#include "zombies/zombie.h"
#include "support/world.h"
namespace rw {
TEST(Debug, Zombies) {
  ComponentRegistry reg; RegisterGameComponents(reg);
  ContentLibrary content(reg);
  auto prefs = PreferenceStore::InMemory();
  testing::World world;
  Scene& scene = world.scene();
  scene.AddSystem<ScenePreferences>(prefs);
  scene.AddSystem<VideoAds>(scene.time());
  scene.AddSystem<Audio>(AudioOutput::kNone);
  scene.AddSystem<Animation>();
  scene.AddSystem<Navigation>(scene);
  ScriptedInput::Install(scene);
  EventSystem::Install(scene);
  auto list = BuildList::Load(DefaultContentDirectory());
  auto& loader = scene.AddSystem<SceneLoader>(scene, content, list.value());
  ASSERT_FALSE(loader.LoadNow("Yard"));
  world.Step(2);
  auto& nav = *scene.FindSystem<Navigation>();
  std::cout << "polys " << nav.navMesh().polygonCount() << " tiles " << nav.navMesh().tileCount() << "\n";
  for (int s = 0; s < 6; ++s) {
    world.StepSeconds(5);
    for (SceneObject* z : scene.FindAllWithTag("Zombie")) {
      auto p = z->transform.position();
      auto* agent = z->GetComponent<NavMeshAgent>();
      std::cout << z->name << " " << p.x << "," << p.y << "," << p.z << " on=" << (agent ? agent->isOnNavMesh() : -1)
        << " dest=" << (agent ? agent->hasDestination() : -1) << " speed=" << (agent?agent->speed:0) << "\n";
    }
    std::cout << "--\n";
  }
}
}
