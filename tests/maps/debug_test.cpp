/*
 * Loads the Yard into a world assembled by hand, drags the movement stick with a scripted finger
 * and prints what comes of it. The systems go into the scene before the level loads, and the
 * touches are queued before the frames that play them. Printed are the stick's rectangle, the UI
 * objects under its centre and the player's run axis and position. Apart from the load and the
 * stick being found, nothing here is asserted, so the output is meant to be read.
 */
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
#include "controls/rigidbody_first_person_controller.h"
#include "platform/ui.h"
#include "state/stored_progress.h"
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
  auto& input = ScriptedInput::Install(scene);
  EventSystem::Install(scene);
  auto list = BuildList::Load(DefaultContentDirectory());
  auto& loader = scene.AddSystem<SceneLoader>(scene, content, list.value());
  // LoadNow hands back an error when it fails, so an empty result means the level is in.
  ASSERT_FALSE(loader.LoadNow("Yard"));
  world.Step(2);
  SceneObject* stick = scene.Find("Player/HUD/Playing/MoveJoystick");
  ASSERT_TRUE(stick);
  auto c = stick->GetComponent<RectTransform>()->screenRect();
  std::cout << "stick rect " << c.min.x << "," << c.min.y << " - " << c.max.x << "," << c.max.y << " active " << stick->activeInHierarchy() << "\n";
  auto hits = EventSystem::Of(scene)->RaycastAll(c.center());
  for (auto& h : hits) std::cout << " hit " << h.object->name << "\n";
  input.TouchDown(0, c.center(), scene.time().unscaledTime);
  // The finger slides 100 pixels up from the centre a tenth of a second after touching, which
  // falls inside the frames stepped below.
  input.TouchMove(0, c.center() + Vector2{0, 100}, scene.time().unscaledTime + 0.1);
  SceneObject* player = scene.FindWithTag("Player");
  auto* body = player->GetComponent<RigidbodyFirstPersonController>();
  for (int i = 0; i < 60; ++i) {
    world.Step();
    // Prints at i = 0, 10, 20, 30, 40 and 50, six samples in sixty frames.
    if (i % 10 == 0) std::cout << "run " << body->RunAxis.x << "," << body->RunAxis.y << " pos " << player->transform.position().z << "\n";
  }
}
}
