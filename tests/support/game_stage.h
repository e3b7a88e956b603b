#pragma once

// The services a game scene runs on, set up as the runners set them up (the same function,
// so the same order): the store (in memory, first-run set-up done), offline video ads,
// silent audio, animation, navigation, scripted touch input, UI events and the scene loader
// over the game's own content; the renderer draws nothing.

#include <memory>

#include "app/game_services.h"
#include "app/scene_services.h"
#include "platform/content.h"
#include "platform/input/scripted_input.h"
#include "platform/preferences.h"
#include "platform/scene_loading.h"

namespace rw::testing {

class GameStage {
 public:
  /// `screenSize`: the scripted input's screen, pixels.
  explicit GameStage(Scene& scene, Vector2 screenSize = Input::kDefaultScreenSize);
  ~GameStage();

 private:
  std::unique_ptr<GameServices> game_;
  std::unique_ptr<SceneServices> services_;

 public:
  PreferenceStore& preferences;
  ContentLibrary& content;
  ScriptedInput* input = nullptr;
  SceneLoader* loader = nullptr;
};

}  // namespace rw::testing
