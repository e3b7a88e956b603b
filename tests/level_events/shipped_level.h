#pragma once

// A shipped scripted level as the game loads it, with the player rig and its HUD, for
// tests that walk the player into its steps and press the HUD's buttons.

#include <string>
#include <string_view>

#include "level_events/player_event.h"
#include "platform/input.h"
#include "platform/scene.h"
#include "player/player.h"
#include "support/game_stage.h"
#include "support/world.h"
#include "weapons/player_shoot.h"

namespace rw::testing {

class ShippedLevel {
 public:
  explicit ShippedLevel(std::string_view scene);

  Scene& scene() { return world.scene(); }
  SceneObject& playerObject() { return *playerObject_; }
  Player& player() { return *playerObject_->GetComponent<Player>(); }
  PlayerShoot& shoot() { return *playerObject_->GetComponent<PlayerShoot>(); }
  /// The scene object at `path`; fails the test when missing.
  SceneObject& Object(std::string_view path);
  PlayerEvent& Step(std::string_view path) { return *Object(path).GetComponent<PlayerEvent>(); }
  /// The HUD object at `path` below "Player/HUD/Playing".
  SceneObject& Hud(std::string_view path);
  bool Shown(std::string_view hudPath) { return Hud(hudPath).activeInHierarchy(); }
  std::string Objective() const;

  /// Puts the player's feet at `position` and lets physics notice.
  void PlaceFeet(Vector3 position);
  /// Into the middle of the volume of the step at `path`, at its floor.
  void EnterStep(std::string_view path);
  /// Back out to where the player started.
  void LeaveSteps() { PlaceFeet(start_); }
  /// A finger taps the HUD object at `path` (below "Player/HUD/Playing") and lifts.
  void Tap(std::string_view hudPath, int finger = 0);

  void Frames(int frames = 1) { world.Step(frames); }
  void Seconds(double seconds) { world.StepSeconds(seconds); }
  double now() const { return world.time().unscaledTime; }

  World world;
  GameStage stage;

 private:
  SceneObject* playerObject_ = nullptr;
  Vector3 start_{0, 0, 0};
};

}  // namespace rw::testing
