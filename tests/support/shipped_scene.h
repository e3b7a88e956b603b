#pragma once

// A shipped map as the game loads it (the Hospital, say), with the player rig and the HUD
// from their templates, for tests that play it through scripted touches.

#include <string>
#include <string_view>

#include "platform/input.h"
#include "platform/scene.h"
#include "support/game_stage.h"
#include "support/world.h"

namespace rw {
class Player;
}

namespace rw::testing {

class ShippedScene {
 public:
  /// Loads `name` and runs its first frame, which builds the navigation mesh.
  explicit ShippedScene(std::string_view name);

  SceneObject& player() { return *player_; }
  Player& vitals();
  /// The object at `path` from the scene's root; fails the test when missing.
  SceneObject& At(std::string_view path);
  /// The screen centre of the HUD object at `path` below "Player/HUD", pixels.
  Vector2 Centre(std::string_view path);
  /// Moves the player's feet to `feet` (on the ground) and lets the physics settle for a
  /// moment, so trigger volumes see it arrive.
  void PutPlayerAt(Vector3 feet);
  /// A finger taps the HUD object at `path` now; the tap lands in the next frames.
  void Tap(std::string_view path, int finger = 3);

  ScriptedInput& input() { return *stage.input; }
  double now() const { return world.time().unscaledTime; }
  void Step(int frames = 1) { world.Step(frames); }
  void StepSeconds(double seconds) { world.StepSeconds(seconds); }

  World world;
  GameStage stage;

 private:
  SceneObject* player_ = nullptr;
};

}  // namespace rw::testing
