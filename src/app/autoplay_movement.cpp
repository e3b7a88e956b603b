// Where the bot walks: into reach of its blade, round the zombies at a distance its gun
// likes, away to get its health back, round walls along the navigation mesh, and out of
// corners it has walked into.

#include <algorithm>
#include <cmath>

#include "app/autoplay.h"
#include "platform/navigation.h"
#include "platform/physics.h"
#include "player/player.h"
#include "weapons/player_shoot.h"
#include "weapons/player_weapon.h"
#include "zombies/zombie.h"

namespace rw {
namespace {

constexpr float kGuideLead = 2.5f;       // metres the path guide may walk ahead of the bot
constexpr float kLungeStop = 0.6f;       // metres from a zombie a lunge stops at
constexpr float kStepOutTo = 1.5f;       // metres a blade steps back to between swings
constexpr float kDodgeMargin = 0.5f;     // metres beyond a winding-up zombie's reach
constexpr float kWatchDistance = 4;      // metres: nearer zombies are watched for blows
constexpr float kLungeDistance = 2.0f;   // metres from which a swing lunges in
constexpr float kTooClose = 4;           // metres: a gun backs away from nearer zombies
constexpr float kCircleDistance = 7;     // metres: nearer zombies are circled
constexpr float kChaseDistance = 16;     // metres: further zombies in view are walked to
constexpr float kBlowWatchDistance = 6;  // metres: nearer zombies may strike soon
constexpr int kRetreatBelow = 40;        // health at which the bot runs to recover
constexpr int kRecoveredAt = 90;         // health at which it turns back to fight
constexpr float kRetreatReach = 12;      // metres to the spots it runs to
constexpr double kRetreatReplan = 1.5;   // seconds between choices of a spot
constexpr double kStuckSeconds = 1.2;    // seconds of pushing without progress
constexpr float kStuckProgress = 0.5f;   // metres that count as progress
constexpr double kUnstickSeconds = 0.7;  // seconds of walking some other way

Vector3 Flat(Vector3 v) {
  return {v.x, 0, v.z};
}

Vector3 Across(Vector3 v) {
  return {-v.z, 0, v.x};
}

}  // namespace

bool Autoplay::OpenWay(Vector3 here, Vector3 way, float metres) const {
  const Vector3 waist = here + Vector3{0, 1, 0};
  const Vector3 flat = Flat(way);
  if (glm::length(flat) < 1e-3f) return true;
  return InClearView(waist, waist + glm::normalize(flat) * metres);
}

Vector3 Autoplay::PathStep(Vector3 here, Vector3 goal) {
  // A guide of the bot's own walks the navigation mesh a step ahead; the bot follows it
  // round walls and through doors.
  NavMeshAgent* guide = guide_.get();
  if (!guide) {
    SceneObject& object = scene_.CreateObject("AutoplayGuide");
    object.transform.SetPosition(here);
    guide = &object.AddComponent<NavMeshAgent>();
    guide->speed = 7;
    guide->acceleration = 30;
    guide->radius = 0.3f;
    guide->stoppingDistance = 0.5f;
    guide_ = guide;
  }
  const Vector3 lead = guide->transform().position();
  if (glm::distance(Vector3{lead.x, here.y, lead.z}, here) > kGuideLead) guide->Warp(here);
  if (now() >= nextPathSearch_ || glm::distance(goal, pathGoal_) > 2) {
    guide->SetDestination(goal);
    pathGoal_ = goal;
    nextPathSearch_ = now() + 0.5;
  }
  const Vector3 toLead = guide->transform().position() - here;
  return Flat(toLead) * 4.0f + Flat(goal - here) * 0.05f;
}

Vector3 Autoplay::SafestSpot(Vector3 here) const {
  // Of the mesh points round the bot, the one whose nearest zombie is furthest, with a
  // word for points the bot can run to in a straight line.
  const Navigation* navigation = Navigation::Of(scene_);
  Vector3 best = here;
  float bestScore = -1e9f;
  for (int i = 0; i < 16; ++i) {
    const float angle = glm::radians(22.5f * i);
    const Vector3 probe = here + Vector3{std::sin(angle), 0, std::cos(angle)} * kRetreatReach;
    Vector3 spot = probe;
    if (navigation) {
      const NavMeshHit hit = navigation->SamplePosition(probe, 3);
      if (!hit.hit) continue;
      spot = hit.position;
    }
    float nearest = 1e9f;
    for (const Threat& threat : threats_) {
      if (!threat.object) continue;
      nearest = std::min(nearest, glm::length(Flat(threat.object->transform.position() - spot)));
    }
    const bool open = OpenWay(here, spot - here, glm::length(Flat(spot - here)));
    const float score = std::min(nearest, 25.0f) + (open ? 4.0f : 0.0f);
    if (score > bestScore) {
      bestScore = score;
      best = spot;
    }
  }
  return best;
}

bool Autoplay::Stuck(Vector3 here) {
  if (!walking_ || glm::length(Flat(here - progressMark_)) > kStuckProgress) {
    progressMark_ = here;
    progressSince_ = now();
    return false;
  }
  if (now() - progressSince_ < kStuckSeconds) return false;
  progressMark_ = here;
  progressSince_ = now();
  return true;
}

bool Autoplay::ShouldRetreat(const Self& self, float nearestThreat) {
  // Off before the next blow of anything near could be the last.
  int heaviestBlow = 0;
  for (const Threat& threat : threats_) {
    if (threat.distance > kBlowWatchDistance) break;
    const Zombie* zombie = threat.object ? threat.object->GetComponent<Zombie>() : nullptr;
    if (zombie) heaviestBlow = std::max(heaviestBlow, zombie->attackDamage);
  }
  const int health = self.player->health;
  if (!retreating_ && (health < kRetreatBelow || health <= heaviestBlow) &&
      nearestThreat < kChaseDistance) {
    retreating_ = true;
    retreatUntil_ = 0;
  }
  if (retreating_ && health >= kRecoveredAt) retreating_ = false;
  return retreating_;
}

Vector3 Autoplay::Dodge(const Self& self) {
  Vector3 away{0, 0, 0};
  for (const Threat& threat : threats_) {
    if (threat.distance > kWatchDistance) break;
    const Zombie* zombie = threat.object ? threat.object->GetComponent<Zombie>() : nullptr;
    if (!zombie) continue;
    if (!zombie->attacking) {
      blowsSeen_.Erase(*threat.object);
      continue;
    }
    const double began = blowsSeen_.Emplace(*threat.object, now());
    // The blow lands when the wind-up ends, on whoever is still within reach.
    const bool landing = !zombie->stunned && now() < began + zombie->attackDelayTime + 0.15;
    const Vector3 from = Flat(self.here - threat.object->transform.position());
    if (landing && glm::length(from) < zombie->attackDistance + kDodgeMargin) {
      away += glm::normalize(from + Vector3{0.01f, 0, 0});
    }
  }
  return away;
}

void Autoplay::Retreat(const Self& self) {
  if (now() >= retreatUntil_) {
    retreatSpot_ = SafestSpot(self.here);
    retreatUntil_ = now() + kRetreatReplan;
  }
  const Vector3 step = PathStep(self.here, retreatSpot_);
  // Facing the way it runs: forward is the fast way, and the rim of the stick sprints.
  Look(*self.root, self.eye + step, false);
  Steer(*self.root, step, aimError_ < 20);
}

void Autoplay::Fight(const Self& self, const Threat& target) {
  SceneObject& root = *self.root;
  const Vector3 there = target.object->transform.position();
  const Vector3 toward = Flat(there - self.here);
  if (now() < unstickUntil_) {
    Steer(root, unstickWay_);
    return;
  }
  if (Stuck(self.here)) {
    std::uniform_int_distribution<int> side(0, 1);
    unstickWay_ = Across(toward) * (side(random_) ? 1.0f : -1.0f) - toward * 0.5f;
    unstickUntil_ = now() + kUnstickSeconds;
    return;
  }
  if (!target.visible) {
    Steer(root, PathStep(self.here, there));
    return;
  }
  if (self.melee) {
    // Lunge in while the blade is armed, so it sweeps into the zombie (one already inside
    // the blade is never struck), and step out again before a blow lands.
    const PlayerWeapon& blade = *self.weapon;
    const bool earlySwing = blade.fireRate > 0.4f * blade.fireRateSet;
    if (const Vector3 away = Dodge(self); glm::length(away) > 0) {
      Steer(root, away);
    } else if (earlySwing && target.distance > kLungeStop) {
      Steer(root, toward);
    } else if (target.distance < kStepOutTo) {
      Steer(root, -toward);
    } else if (target.distance > kLungeDistance) {
      Steer(root, target.distance > 3 ? PathStep(self.here, there) : toward);
    } else {
      StopWalking();
    }
    return;
  }
  if (target.distance < kTooClose) {
    // Back off, edging sideways away from walls in the way.
    Vector3 away = -toward + Across(toward) * 0.6f;
    if (!OpenWay(self.here, away, 2)) away = -toward - Across(toward) * 0.6f;
    Steer(root, away);
  } else if (target.distance < kCircleDistance) {
    // Circle with a touch of forward on the stick, which walks at full speed.
    Vector3 side = Across(toward);
    if (!OpenWay(self.here, side, 2.5f)) side = -side;
    Steer(root, side + toward * 0.05f);
  } else if (target.distance > std::min(kChaseDistance, 0.8f * HeadShotReach(*self.weapon))) {
    Steer(root, PathStep(self.here, there));
  } else {
    StopWalking();
  }
}

void Autoplay::Wander(const Self& self) {
  if (WanderThroughRooms(self)) return;
  // Nothing alive about: wander between points of the yard, looking where it goes.
  if (now() >= wanderUntil_ || glm::distance(self.here, wanderTarget_) < 2) {
    std::uniform_real_distribution<float> spot(-15, 15);
    wanderTarget_ = {spot(random_), self.here.y, spot(random_)};
    wanderUntil_ = now() + 8;
  }
  const Vector3 step = PathStep(self.here, wanderTarget_);
  Look(*self.root, self.eye + step, false);
  Steer(*self.root, step);
}

}  // namespace rw
