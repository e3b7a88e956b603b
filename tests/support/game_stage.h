#pragma once

// The services a game scene runs on, set up as the runners set them up (the same function,
// so the same order): the store (in memory, first-run set-up done), offline video ads,
// silent audio, animation, navigation, scripted touch input, UI events and the scene loader
// over the game's own content; the renderer draws nothing. The desktop's clock and its
// notifications stay out: the stage's clock moves only when told, reminders and opened
// addresses are recorded.

#include <filesystem>
#include <memory>

#include "app/game_services.h"
#include "app/scene_services.h"
#include "platform/application.h"
#include "platform/content.h"
#include "platform/input/scripted_input.h"
#include "platform/notifications.h"
#include "platform/preferences.h"
#include "platform/scene_loading.h"
#include "platform/wall_clock.h"

namespace rw::testing {

class GameStage {
 public:
  /// `screenSize`: the scripted input's screen, pixels; `contentDirectory`: the game's own
  /// content unless a test must break a file of it.
  explicit GameStage(Scene& scene, Vector2 screenSize = Input::kDefaultScreenSize,
                     const std::filesystem::path& contentDirectory = DefaultContentDirectory());
  ~GameStage();

 private:
  std::unique_ptr<GameServices> game_;
  std::unique_ptr<SceneServices> services_;

 public:
  PreferenceStore& preferences;
  ContentLibrary& content;
  ScriptedInput* input = nullptr;
  SceneLoader* loader = nullptr;
  /// Remembers the addresses the game opens instead of starting the desktop's opener.
  RecordingApplication application;
  /// 2026-12-25 10:00 at UTC+1 until moved.
  ManualWallClock clock{kStartTime};
  RecordingNotifications notifications;

  static constexpr WallTime kStartTime{1798189200, 3600};
};

}  // namespace rw::testing
