#include "support/game_stage.h"

#include <vector>

#include "app/game_components.h"
#include "platform/animation.h"
#include "platform/audio.h"
#include "platform/navigation.h"
#include "platform/ui/event_system.h"
#include "platform/video_ads.h"
#include "state/stored_progress.h"

namespace rw::testing {

GameStage::GameStage(Scene& scene, Vector2 screenSize) {
  std::vector<int> unlockedWeapons;
  RunFirstTimeSetup(preferences, unlockedWeapons);
  RegisterGameComponents(registry);
  content = std::make_unique<ContentLibrary>(registry);
  scene.AddSystem<ScenePreferences>(preferences);
  scene.AddSystem<VideoAds>(scene.time());
  scene.AddSystem<Audio>(AudioOutput::kNone);
  scene.AddSystem<Animation>();
  scene.AddSystem<Navigation>(scene);
  input = &ScriptedInput::Install(scene, screenSize);
  EventSystem::Install(scene);
  auto buildList = BuildList::Load(DefaultContentDirectory());
  loader = &scene.AddSystem<SceneLoader>(scene, *content,
                                         buildList.ok() ? buildList.value() : BuildList());
}

}  // namespace rw::testing
