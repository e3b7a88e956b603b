#pragma once

// A bot that plays a survival map through the real controls: it puts scripted fingers on
// the movement stick and the look field (pressing on the fire stick beneath it to shoot),
// and taps the HUD's buttons, as a player would. It reads the scene to decide, and never
// writes a game field. Split by role: autoplay.cpp (lives, waves, the game-over screen),
// autoplay_combat.cpp (targets, weapons, firing), autoplay_movement.cpp (where to walk)
// autoplay_fingers.cpp (touches) and autoplay_level.cpp (the steps of a scripted level).

#include <cstdint>
#include <map>
#include <ostream>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "app/autoplay_memo.h"
#include "platform/input/scripted_input.h"
#include "platform/scene.h"

namespace rw {

class Collider;
class NavMeshAgent;
class PlayerEvent;
class Player;
class PlayerShoot;
class PlayerWeapon;

/// A boss: it outreaches an ordinary zombie.
bool Hulking(const SceneObject& zombie);
/// Metres out to which a first round from `weapon` still lands within a head's width.
float HeadShotReach(const PlayerWeapon& weapon);

class Autoplay final : public SceneSystem {
 public:
  /// What the run reached, across every life and restart.
  struct Totals {
    int wavesReached = 0;
    int kills = 0;
    int headShots = 0;
    int deaths = 0;
    /// On maps with points: barricades bought, and the points earned and spent.
    int barricades = 0;
    int pointsEarned = 0;
    int pointsSpent = 0;
  };

  /// Writes one line per new wave to `out`. `seed` drives the bot's own choices (where it
  /// wanders), apart from the game's random draws.
  Autoplay(Scene& scene, ScriptedInput& input, std::uint64_t seed, std::ostream& out);

  /// Decides this frame's touches; they reach the game with the next frame's input.
  void PollInput() override;

  Totals totals() const;
  /// "autoplay: waves reached ..., kills ..., head shots ..., deaths ..., ... simulated s,
  /// ... wall s", with ", barricades ..., points earned ..., spent ..." on maps with points,
  /// and the steps of a scripted level reached and its finish.
  void PrintSummary(double wallSeconds) const;

 private:
  enum Finger { kMoveFinger = 0, kThumbFinger = 1, kTapFinger = 3 };
  /// Where the right thumb went down: on the open look field, or on the fire stick.
  enum class Thumb { kUp, kLooking, kFiring };
  struct Held {
    bool down = false;
    Vector2 position{0, 0};
    Vector2 anchor{0, 0};
  };
  /// A living zombie as the bot sees it this frame.
  struct Threat {
    Ref<SceneObject> object;
    float distance = 0;  ///< metres, on the ground plane
    bool visible = false;
  };
  /// What the bot reads of its own player each frame.
  struct Self {
    SceneObject* root = nullptr;
    Player* player = nullptr;
    PlayerShoot* shoot = nullptr;
    PlayerWeapon* weapon = nullptr;
    Vector3 here{0, 0, 0};
    Vector3 eye{0, 0, 0};
    bool melee = false;
  };

  // autoplay.cpp
  void FollowPlayer(Player& player);
  void PlayDead(Player& player);
  void WatchWaves();
  double now() const;
  /// The named object under `root`, looked up once per player.
  SceneObject* Named(SceneObject& root, std::string_view name);
  /// Taps the named object under `root` if it is shown, at most once per `cooldown` seconds.
  bool TapNamed(SceneObject& root, std::string_view name, double cooldown);

  // autoplay_combat.cpp
  void PlayAlive(Player& player);
  void SeeThreats(const Self& self);
  const Threat* ChooseTarget(const Self& self);
  Vector3 AimPoint(SceneObject& zombie);
  /// Nothing of the level stands between `eye` and `point`.
  bool InClearView(Vector3 eye, Vector3 point) const;
  enum class Struck { kNothing, kBody, kHead };
  /// What of a living zombie the weapon's ray would strike now, without spread.
  Struck LineOfFire(const Self& self) const;
  bool WantsToFire(const Self& self, const Threat& target);
  void KeepWeaponsReady(const Self& self, float nearestThreat);

  // autoplay_level.cpp
  /// Prints each step of a scripted level as it becomes current, and the finish.
  void WatchLevel(Player& player);
  /// Walks to the current step, presses what it offers, and holds its ground in a
  /// hold-out; false when the scene has no chain of steps to follow.
  bool FollowLevel(const Self& self);
  /// On a scripted level, on its way up a ladder or in a ladder's volume.
  bool Climbing(const Self& self) const;
  /// On a level the objective comes before a zombie the bot cannot hurt (no rounds left
  /// and no blade) or that may have no way to it (out of sight on another floor).
  bool NotWorthFighting(const Self& self, const Threat& threat) const;
  /// The way to walk to `goal`, up the ladder when it lies on higher ground.
  Vector3 LevelPath(const Self& self, Vector3 goal);
  /// Does what a tutorial step without a volume waits for.
  void DoLesson(const Self& self, const PlayerEvent& step);

  // autoplay_movement.cpp
  void Fight(const Self& self, const Threat& target);
  /// Low on health with zombies about: run until it has grown back.
  bool ShouldRetreat(const Self& self, float nearestThreat);
  /// The way out of the reach of zombies winding up a blow; zero when none is.
  Vector3 Dodge(const Self& self);
  void Retreat(const Self& self);
  void Wander(const Self& self);
  /// The way to walk now to reach `goal` along the navigation mesh.
  Vector3 PathStep(Vector3 here, Vector3 goal);
  /// A point on the mesh some metres away where the zombies are furthest.
  Vector3 SafestSpot(Vector3 here) const;
  /// No wall stands within `metres` of `here` along `way`, at waist height.
  bool OpenWay(Vector3 here, Vector3 way, float metres) const;
  /// The bot has pushed the stick without getting anywhere for a while.
  bool Stuck(Vector3 here);

  // autoplay_barricades.cpp
  void CountPoints(const Player& player);
  /// Buys an affordable barricade the bot stands at, and walks to one while nothing is
  /// near; true while it walks there.
  bool RunBarricadeErrands(const Self& self, float nearestThreat);
  /// On a map of rooms: into the room opened last, else about the rooms it has been in.
  bool WanderThroughRooms(const Self& self);
  void PrintPoints() const;

  // autoplay_fingers.cpp
  void Hold(Finger finger, Vector2 position);
  void Release(Finger finger);
  void ReleaseAll();
  /// Pushes the movement stick to its rim so the body walks along `direction` (world, any
  /// length; the body walks at one speed whatever the push); `sprint` pushes it up past
  /// the rim when the way is straight ahead.
  void Steer(SceneObject& playerObject, Vector3 direction, bool sprint = false);
  void StopWalking();
  /// Drags the thumb to turn the view toward `target`; `fire` keeps it on the fire stick.
  void Look(SceneObject& playerObject, Vector3 target, bool fire);

  Scene& scene_;
  ScriptedInput& input_;
  std::ostream& out_;
  std::mt19937_64 random_;
  Held fingers_[2];
  Thumb thumb_ = Thumb::kUp;
  ObjectId playerId_;
  int lifeKills_ = 0, lifeHeadShots_ = 0;  // the current player object's counters
  Totals banked_;                          // earlier players' counters
  bool deadSeen_ = false;
  bool askedSecondLife_ = false;
  double lastTap_ = -1e9;
  double deadSince_ = 0;
  int lastWave_ = 0;
  std::map<std::string, Ref<SceneObject>, std::less<>> named_;
  ZombieMemo<Ref<SceneObject>> heads_;
  std::vector<Threat> threats_;
  std::vector<SceneObject*> candidates_;  // kept, so that a look around allocates nothing
  std::vector<Collider*> colliders_;      // kept, for a zombie's head hit box
  Ref<SceneObject> target_;
  double nextSight_ = 0;
  double fireUntil_ = 0;     // the thumb stays on the fire stick until then
  float aimError_ = 180;     // degrees between the view and the target, last frame
  Ref<NavMeshAgent> guide_;  // the bot's own object, recreated with every scene
  double nextPathSearch_ = 0;
  Vector3 pathGoal_{0, 0, 0};
  bool retreating_ = false;
  Vector3 retreatSpot_{0, 0, 0};
  double retreatUntil_ = 0;
  Vector3 wanderTarget_{0, 0, 0};
  double wanderUntil_ = 0;
  Vector3 progressMark_{0, 0, 0};
  double progressSince_ = 0;
  double unstickUntil_ = 0;
  Vector3 unstickWay_{0, 0, 0};
  bool walking_ = false;
  ZombieMemo<double> blowsSeen_;         // when each zombie near began its attack
  std::vector<Ref<PlayerEvent>> steps_;  // every step of the level, in file order
  bool stepsFound_ = false;
  Ref<PlayerEvent> currentStep_;
  int stepsReached_ = 0;
  double levelFinishedAt_ = -1;  // game seconds; below 0 until the level is won
  bool climbing_ = false;
  bool pointsMode_ = false;  // the map keeps points
  int lastPoints_ = 0;       // the current player's points last frame
  std::set<int> roomsEntered_;
  int errandBeyond_ = -1;  // the room behind the rubble the bot is buying
  int exploreRoom_ = -1;
  double exploreUntil_ = 0;
  Vector3 backOffFrom_{0, 0, 0};
  double backOffUntil_ = 0;
};

}  // namespace rw
