/*
 * Builds a small scene-changing world from JSON text. The constructor writes the scene files and
 * fills the registry before creating the library on both, then adds the loader that uses it.
 */
#include "support/content_stage.h"

#include <fstream>

#include "app/game_components.h"

namespace rw::testing {

ContentStage::ContentStage(const std::map<std::string, std::string>& scenes,
                           const std::vector<std::string>& buildList, float videoSeconds) {
  const std::filesystem::path sceneDirectory = directory.path() / "scenes";
  std::filesystem::create_directories(sceneDirectory);
  for (const auto& [name, text] : scenes) std::ofstream(sceneDirectory / (name + ".json")) << text;
  RegisterGameComponents(registry);
  content = std::make_unique<ContentLibrary>(registry, directory.path());
  scene().AddSystem<ScenePreferences>(preferences);
  ads = &scene().AddSystem<VideoAds>(scene().time(), videoSeconds);
  loader = &scene().AddSystem<SceneLoader>(scene(), *content, BuildList(buildList));
}

void ContentStage::FinishLoading(int maxFrames) {
  // The frame limit keeps a stuck load from hanging the test; reaching it is not reported.
  for (int i = 0; i < maxFrames && loader->loading(); ++i) world.Step();
}

}  // namespace rw::testing
