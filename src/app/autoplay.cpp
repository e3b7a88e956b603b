/*
 * Runs the bot's frame: PollInput reports waves, handles a video if one is showing, then finds the
 * player and branches on whether it is dead. FollowPlayer must run before either branch, because
 * it notices a new player object and drops what was remembered about the old one. Scores are kept
 * in two parts, banked_ and the current life's counters, which totals() joins for the wave lines
 * and the summary.
 */
#include "app/autoplay.h"

#include <algorithm>
#include <iomanip>

#include "common/object_path.h"
#include "platform/ui.h"
#include "platform/video_ads.h"
#include "player/player.h"
#include "player/wave_counter.h"

namespace rw {
namespace {

constexpr double kGameOverPause = 3.0;  // seconds the bot reads the game-over screen
constexpr double kButtonCooldown = 1.0;

Vector2 CentreOf(const SceneObject& object) {
  const RectTransform* rect = object.GetComponent<RectTransform>();
  return rect ? rect->screenRect().center() : Vector2{0, 0};
}

}  // namespace

Autoplay::Autoplay(Scene& scene, ScriptedInput& input, std::uint64_t seed, std::ostream& out)
    : scene_(scene), input_(input), out_(out), random_(seed) {}

double Autoplay::now() const {
  // Unscaled, so cooldowns and the game-over pause run on while game time is slowed or stopped.
  return scene_.time().unscaledTime;
}

SceneObject* Autoplay::Named(SceneObject& root, std::string_view name) {
  // The name alone is the key, so a cached hit ignores root. A reference that has become null is
  // looked up again, and a miss is not stored, so a button that appears later is still found.
  auto found = named_.find(name);
  if (found != named_.end() && found->second) return found->second.get();
  SceneObject* object = FindNamed(root, name);
  if (object) named_[std::string(name)] = Ref<SceneObject>(object);
  return object;
}

bool Autoplay::TapNamed(SceneObject& root, std::string_view name, double cooldown) {
  // lastTap_ is shared by all buttons: a tap on one also delays the others, each by the cooldown
  // its own caller passes.
  if (now() - lastTap_ < cooldown) return false;
  SceneObject* target = Named(root, name);
  if (!target || !target->activeInHierarchy()) return false;
  const Button* button = target->GetComponent<Button>();
  if (button && !button->interactable) return false;
  input_.Tap(kTapFinger, CentreOf(*target), now(), 0.05);
  lastTap_ = now();
  return true;
}

void Autoplay::FollowPlayer(Player& player) {
  if (player.object().id() != playerId_) {
    // A restart brought a new player: bank what the last one counted.
    banked_.kills += lifeKills_;
    banked_.headShots += lifeHeadShots_;
    lifeKills_ = lifeHeadShots_ = 0;
    playerId_ = player.object().id();
    deadSeen_ = false;
    askedSecondLife_ = false;
    lastWave_ = 0;
    // Starts from the new player's balance, so CountPoints below does not book it as earned.
    lastPoints_ = player.points;
    roomsEntered_.clear();
    errandBeyond_ = exploreRoom_ = -1;
    named_.clear();
    steps_.clear();
    stepsFound_ = false;
    currentStep_ = {};
    stepsReached_ = 0;
    climbing_ = false;
    heads_.Clear();
    threats_.clear();
    retreating_ = false;
    ReleaseAll();
  }
  // Copied, not added, because the player's counters are running totals: 12 kills banked and 5
  // here make 17 in totals().
  lifeKills_ = player.zombiesKilled;
  lifeHeadShots_ = player.headShots;
  CountPoints(player);
}

void Autoplay::PollInput() {
  WatchWaves();
  if (const VideoAds* ads = VideoAds::Of(scene_); ads && ads->showing()) {
    ReleaseAll();
    // The level video only stands between the bot and the next run; the respawn video
    // is watched to the end, or it grants nothing.
    if (ads->showingPlacement() == "levelVideo") {
      for (SceneObject* root : scene_.RootObjects()) {
        if (TapNamed(*root, "SkipButton", kButtonCooldown)) break;
      }
    }
    return;
  }
  SceneObject* playerObject = scene_.FindWithTag("Player");
  Player* player = playerObject ? playerObject->GetComponent<Player>() : nullptr;
  if (!player) {
    ReleaseAll();
    return;
  }
  FollowPlayer(*player);
  WatchLevel(*player);
  if (player->dead) {
    PlayDead(*player);
  } else {
    deadSeen_ = false;
    PlayAlive(*player);
  }
}

void Autoplay::PlayDead(Player& player) {
  // PlayDead runs every frame of a death; this guard counts it once and fixes the start of the
  // pause.
  if (!deadSeen_) {
    deadSeen_ = true;
    deadSince_ = now();
    ++banked_.deaths;
    retreating_ = false;
    ReleaseAll();
  }
  if (now() - deadSince_ < kGameOverPause) return;
  SceneObject& root = player.object();
  // Asked once per player object. If the cooldown refuses this tap, it refuses the restart below
  // too, whose cooldown is longer, so the offer is not skipped.
  if (!askedSecondLife_) {
    SceneObject* secondLife = Named(root, "SecondLifeButton");
    if (secondLife && secondLife->activeInHierarchy() &&
        TapNamed(root, "SecondLifeButton", kButtonCooldown)) {
      askedSecondLife_ = true;
      return;
    }
  }
  TapNamed(root, "RestartButton", 3 * kButtonCooldown);
}

void Autoplay::WatchWaves() {
  SceneObject* object = scene_.FindWithTag("AdaptiveZombieSpawnerManager");
  if (!object) object = scene_.FindWithTag("ZombieSpawnerManager");
  const auto* counter = object ? object->GetComponent<WaveCounter>() : nullptr;
  // Without a counter the wave reads 0, which is never above lastWave_, so nothing is printed.
  const int wave = counter ? counter->currentWave() : 0;
  if (wave <= lastWave_) return;
  lastWave_ = wave;
  const Totals sofar = totals();
  banked_.wavesReached = std::max(banked_.wavesReached, wave);
  out_ << std::fixed << std::setprecision(1) << "wave " << wave << " at " << scene_.time().time
       << " s: kills " << sofar.kills << ", head shots " << sofar.headShots << ", deaths "
       << sofar.deaths;
  if (pointsMode_) out_ << ", rooms entered " << roomsEntered_.size();
  out_ << "\n";
}

Autoplay::Totals Autoplay::totals() const {
  Totals all = banked_;
  all.kills += lifeKills_;
  all.headShots += lifeHeadShots_;
  return all;
}

void Autoplay::PrintSummary(double wallSeconds) const {
  const Totals all = totals();
  out_ << std::fixed << std::setprecision(1) << "autoplay: waves reached " << all.wavesReached
       << ", kills " << all.kills << ", head shots " << all.headShots << ", deaths " << all.deaths
       << ", " << scene_.time().time << " simulated s, " << std::setprecision(2) << wallSeconds
       << " wall s";
  PrintPoints();
  out_ << "\n";
  if (stepsReached_ == 0) return;
  // levelFinishedAt_ starts at -1, so 0 or more means the level was finished.
  out_ << "autoplay: level steps reached " << stepsReached_ << ", "
       << (levelFinishedAt_ >= 0 ? "finished at " : "not finished") << std::setprecision(1);
  if (levelFinishedAt_ >= 0) out_ << levelFinishedAt_ << " s";
  out_ << "\n";
}

}  // namespace rw
