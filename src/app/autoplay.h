#pragma once

// A bot that plays a survival map through the real controls: it puts scripted fingers on
// the movement stick, the look field and the fire stick, and taps the HUD's buttons, as a
// player would. It reads the scene to decide, and never writes a game field.

#include <cstdint>
#include <map>
#include <ostream>
#include <random>
#include <string>

#include "platform/input/scripted_input.h"
#include "platform/scene.h"

namespace rw {

class NavMeshAgent;
class Player;

class Autoplay final : public SceneSystem {
 public:
  /// What the run reached, across every life and restart.
  struct Totals {
    int wavesReached = 0;
    int kills = 0;
    int headShots = 0;
    int deaths = 0;
  };

  /// Writes one line per new wave to `out`. `seed` drives the bot's own choices (where it
  /// wanders), apart from the game's random draws.
  Autoplay(Scene& scene, ScriptedInput& input, std::uint64_t seed, std::ostream& out);

  /// Decides this frame's touches; they reach the game with the next frame's input.
  void PollInput() override;

  Totals totals() const;
  /// "autoplay: waves reached ..., kills ..., head shots ..., deaths ..., ... simulated s,
  /// ... wall s".
  void PrintSummary(double wallSeconds) const;

 private:
  enum Finger { kMoveFinger = 0, kLookFinger = 1, kFireFinger = 2, kTapFinger = 3 };
  struct Held {
    bool down = false;
    Vector2 position{0, 0};
    Vector2 anchor{0, 0};
  };

  void FollowPlayer(Player& player);
  void ReleaseAll();
  void Hold(Finger finger, Vector2 position);
  void Release(Finger finger);
  /// Taps the named object under `root` if it is shown, at most once per `cooldown` seconds.
  bool TapNamed(SceneObject& root, std::string_view name, double cooldown);
  void PlayAlive(Player& player);
  void PlayDead(Player& player);
  void WatchWaves();
  void Steer(SceneObject& playerObject, Vector3 direction, float amount);
  void Look(SceneObject& playerObject, Vector3 target);
  double now() const;
  /// Nothing of the level stands between `eye` and `point`.
  bool InClearView(Vector3 eye, Vector3 point) const;
  /// The named object under the player's root, looked up once per player.
  SceneObject* Named(SceneObject& root, std::string_view name);
  Vector3 AimPoint(SceneObject& zombie);
  void ChooseTarget(Vector3 here, Vector3 eye);
  /// The way to walk now to reach `goal` along the navigation mesh.
  Vector3 PathStep(Vector3 here, Vector3 goal);

  Scene& scene_;
  ScriptedInput& input_;
  std::ostream& out_;
  std::mt19937_64 random_;
  Held fingers_[3];
  ObjectId playerId_;
  int lifeKills_ = 0, lifeHeadShots_ = 0;  // the current player object's counters
  Totals banked_;                          // earlier players' counters
  bool deadSeen_ = false;
  bool askedSecondLife_ = false;
  double lastTap_ = -1e9;
  double deadSince_ = 0;
  int lastWave_ = 0;
  Vector3 wanderTarget_{0, 0, 0};
  double wanderUntil_ = 0;
  std::map<std::string, Ref<SceneObject>, std::less<>> named_;
  std::map<std::uint64_t, Ref<SceneObject>> heads_;  // by the zombie's creation order
  Ref<SceneObject> target_;
  bool targetVisible_ = false;
  double nextTargetChoice_ = 0;
  Ref<NavMeshAgent> guide_;  // the bot's own object, recreated with every scene
  double nextPathSearch_ = 0;
  float aimError_ = 180;  // degrees between the view and the target, last frame
};

}  // namespace rw
