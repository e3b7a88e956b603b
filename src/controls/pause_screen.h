#pragma once

#include <vector>

#include "platform/scene.h"

namespace rw {

template <class T>
class Schema;

/// Escape (a phone's back key) or the pause button stops the level under the pause screen,
/// whose buttons resume, open the settings or go to the menu. Time stands still and the
/// player's controls rest while it shows; it opens only over the playing HUD, never over
/// the game-over screen.
class PauseScreen : public Component {
 public:
  Ref<SceneObject> screen;      ///< shown while paused
  Ref<SceneObject> playingHud;  ///< pausing is offered only while it is active
  /// Switched off while paused (the weapon handler, the body), on again at resume.
  std::vector<Ref<Component>> restWhilePaused;
  bool paused = false;

  static void Describe(Schema<PauseScreen>& s);

  void Pause();
  void Resume();
  void TogglePause();

  void FrameTick() override;

 private:
  float resumeTimeScale_ = 1;
  std::vector<Ref<Component>> rested_;  // the ones this pause switched off
};

}  // namespace rw
