/*
 * Assembles a game in memory and hooks it to a test's scene. The first-run set-up is run on the
 * store before the scene services are built, and the stage's own application, clock and
 * notifications are attached afterwards.
 */
#include "support/game_stage.h"

#include <iostream>
#include <vector>

#include "platform/rendering.h"
#include "state/stored_progress.h"

namespace rw::testing {
namespace {

std::unique_ptr<GameServices> InMemoryGame(const std::filesystem::path& contentDirectory) {
  // A build list that fails to load becomes an empty one, so a stage can still be made over
  // content a test has broken.
  auto buildList = BuildList::Load(contentDirectory);
  auto game = std::make_unique<GameServices>(PreferenceStore::InMemory(),
                                             buildList.ok() ? buildList.value() : BuildList(),
                                             contentDirectory);
  std::vector<int> unlockedWeapons;
  RunFirstTimeSetup(game->preferences, unlockedWeapons);
  return game;
}

}  // namespace

GameStage::GameStage(Scene& scene, Vector2 screenSize,
                     const std::filesystem::path& contentDirectory)
    : game_(InMemoryGame(contentDirectory)),
      preferences(game_->preferences),
      content(game_->content) {
  SceneDevices devices;
  devices.renderBackend = std::make_unique<NullBackend>(FrameDetail::kNone);
  devices.screenSize = screenSize;
  services_ =
      SetUpSceneServices(scene, std::move(devices), *game_, Options{}, std::cout, std::cerr);
  input = services_->scriptedInput;
  loader = services_->loader;
  // The application is lent only where the services set up a SceneApplication; FindSystem gives
  // null otherwise.
  if (auto* lent = scene.FindSystem<SceneApplication>()) lent->Lend(application);
  scene.AddSystem<SceneWallClock>(clock);
  scene.AddSystem<SceneNotifications>(notifications);
}

GameStage::~GameStage() = default;

}  // namespace rw::testing
