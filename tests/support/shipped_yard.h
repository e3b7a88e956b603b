#pragma once

// The shipped Yard as the game loads it, with the player rig and the HUD from their
// templates, for tests that play it through scripted touches and keys.

#include <string_view>

#include "platform/input.h"
#include "platform/scene.h"
#include "support/game_stage.h"
#include "support/world.h"

namespace rw::testing {

/// The object at or under `root` whose text label reads `text` and is shown (active, not
/// fully transparent), or null.
SceneObject* ShownText(SceneObject& root, std::string_view text);

class ShippedYard {
 public:
  /// Loads the Yard; no frame has run yet, so the input can still be set up (a desktop
  /// without a touch screen, say) before the level's first frame.
  explicit ShippedYard(Vector2 screenSize = Input::kDefaultScreenSize);

  SceneObject& player() { return *player_; }
  /// The HUD object at `path` below "Player/HUD" (the HUD itself for ""); fails the test
  /// when missing.
  SceneObject& Hud(std::string_view path);
  /// The screen centre of that HUD object, pixels.
  Vector2 Centre(std::string_view path);

  ScriptedInput& input() { return *stage.input; }
  /// Events queued at this time arrive in the next frame.
  double now() const { return world.time().unscaledTime; }
  void Step(int frames = 1) { world.Step(frames); }
  void StepSeconds(double seconds) { world.StepSeconds(seconds); }

  World world;
  GameStage stage;

 private:
  SceneObject* player_ = nullptr;
};

}  // namespace rw::testing
