#pragma once

// The services a game scene runs on, as the runners set them up: the store (in memory,
// first-run set-up done), offline video ads, silent audio, animation, navigation, scripted
// touch input, UI events and the scene loader over the game's own content.

#include <memory>

#include "platform/content.h"
#include "platform/input/scripted_input.h"
#include "platform/preferences.h"
#include "platform/scene_loading.h"

namespace rw::testing {

class GameStage {
 public:
  /// `screenSize`: the scripted input's screen, pixels.
  explicit GameStage(Scene& scene, Vector2 screenSize = Input::kDefaultScreenSize);

  PreferenceStore preferences = PreferenceStore::InMemory();
  ComponentRegistry registry;
  std::unique_ptr<ContentLibrary> content;
  ScriptedInput* input = nullptr;
  SceneLoader* loader = nullptr;
};

}  // namespace rw::testing
