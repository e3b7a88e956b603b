// The bot on a scripted level: it follows the chain of steps, walking to the current
// step's volume along the navigation mesh (and up the ladder to a roof), pressing the
// button the step offers, doing what a tutorial lesson asks, and standing its ground in a
// hold-out. Zombies in sight come first; the combat code calls this when none is.

#include <algorithm>
#include <iomanip>
#include <random>

#include "app/autoplay.h"
#include "controls/rigidbody_first_person_controller.h"
#include "level_events/end_game.h"
#include "level_events/player_event.h"
#include "platform/physics.h"
#include "platform/ui.h"
#include "player/player.h"
#include "weapons/player_shoot.h"
#include "weapons/player_weapon.h"

namespace rw {
namespace {

constexpr float kArrived = 0.8f;         // metres from a volume's centre that count as there
constexpr float kHigherGround = 2.5f;    // metres above the bot that need the ladder
constexpr float kLadderApproach = 1.2f;  // metres in front of a ladder to walk to first
constexpr float kBeyondTheEdge = 1.5f;   // metres past a ladder's wall that count as up
constexpr float kMedkitReach = 0.75f;    // metres from the medkit to stand at
constexpr double kLevelTapCooldown = 1.0;
constexpr double kUnstickSeconds = 0.7;  // seconds of walking some other way

using Kind = PlayerEvent::Kind;

Vector3 Flat(Vector3 v) {
  return {v.x, 0, v.z};
}

/// Into the ladder at `base` along `into`, edging sideways onto its middle: only its
/// volume lifts the body.
Vector3 IntoTheLadder(Vector3 here, Vector3 base, Vector3 into) {
  Vector3 aside = Flat(base - here);
  aside -= into * glm::dot(aside, into);
  return into + aside * 2.0f;
}

/// The centre of a step's or end's volume, or the object's position without one.
/// A blade in hand or in a slot, or a gun with a round in it or in the reserve.
bool Armed(const PlayerShoot& shoot) {
  for (std::size_t slot = 1; slot < shoot.equippedWeapons.size(); ++slot) {
    const int id = shoot.equippedWeapons[slot];
    if (id <= 0 || id >= int(shoot.weapons.size()) || !shoot.weapons[std::size_t(id)]) continue;
    const PlayerWeapon& weapon = *shoot.weapons[std::size_t(id)];
    if (weapon.meleeWeapon || weapon.ammoInMag > 0 || shoot.totalAmmo > 0) return true;
  }
  return false;
}

Vector3 VolumeCentre(const SceneObject& object) {
  if (const auto* box = object.GetComponent<BoxCollider>()) {
    return object.transform.TransformPoint(box->center);
  }
  return object.transform.position();
}

void CollectSteps(SceneObject& object, std::vector<Ref<PlayerEvent>>& steps) {
  if (auto* step = object.GetComponent<PlayerEvent>()) steps.emplace_back(step);
  for (SceneObject* child : object.transform.children()) CollectSteps(*child, steps);
}

EndGame* ActiveEnd(Scene& scene) {
  for (SceneObject* root : scene.RootObjects()) {
    if (auto* end = root->GetComponentInChildren<EndGame>()) return end;
  }
  return nullptr;
}

const char* ButtonFor(Kind kind) {
  switch (kind) {
    case Kind::kGarageDoor:
      return "GarageButton";
    case Kind::kWeaponPickup:
      return "PickupWeaponButton";
    case Kind::kCallForHelp:
      return "HelpButton";
    case Kind::kPickupLadder:
      return "LadderButton";
    default:
      return nullptr;
  }
}

}  // namespace

void Autoplay::WatchLevel(Player& player) {
  if (!stepsFound_) {
    stepsFound_ = true;
    for (SceneObject* root : scene_.RootObjects()) CollectSteps(*root, steps_);
  }
  if (steps_.empty()) return;
  if (levelFinishedAt_ < 0) {
    for (SceneObject* root : scene_.RootObjects()) {
      const auto* end = root->GetComponentInChildren<EndGame>(true);
      if (end && end->finished()) {
        levelFinishedAt_ = scene_.time().time;
        out_ << std::fixed << std::setprecision(1) << "level finished at " << levelFinishedAt_
             << " s\n";
      }
    }
  }
  // The current step is the one whose objective the label shows; a hold-out under way
  // shows its own text instead.
  const std::string label = player.objectiveText ? player.objectiveText->text : std::string();
  PlayerEvent* current = nullptr;
  for (const Ref<PlayerEvent>& step : steps_) {
    if (step && step->object().activeInHierarchy() && step->objectiveDesc == label) {
      current = step.get();
    }
  }
  if (!current) {
    for (const Ref<PlayerEvent>& step : steps_) {
      if (step && step->object().activeInHierarchy() && step->kind() == Kind::kHoldOut) {
        current = step.get();
      }
    }
  }
  if (!current || current == currentStep_.get()) return;
  currentStep_ = current;
  ++stepsReached_;
  out_ << std::fixed << std::setprecision(1) << "step " << stepsReached_ << " \""
       << current->objectiveDesc << "\" at " << scene_.time().time << " s\n";
}

bool Autoplay::NotWorthFighting(const Self& self, const Threat& threat) const {
  if (steps_.empty() || !threat.object) return false;
  // Chasing the zombies a hold-out leaves on the roof with an empty rifle held the end of
  // the level up by minutes while they bit, when the helicopter stood a few steps away.
  if (!Armed(*self.shoot)) return true;
  return !threat.visible &&
         std::abs(threat.object->transform.position().y - self.here.y) >= kHigherGround;
}

bool Autoplay::Climbing(const Self& self) const {
  const auto* body = self.root->GetComponent<RigidbodyFirstPersonController>();
  return !steps_.empty() && (climbing_ || (body && body->onLadder));
}

Vector3 Autoplay::LevelPath(const Self& self, Vector3 goal) {
  SceneObject* ladder = scene_.FindWithTag("Ladder");
  const bool higher = goal.y - self.here.y >= kHigherGround;
  if (!ladder || (!higher && !climbing_)) return PathStep(self.here, goal);
  // Higher ground: to the foot of the ladder, then into it; the ladder lifts the bot and
  // the same push carries it over the edge at the top, until it stands beyond the edge.
  const Vector3 into = Flat(ladder->transform.forward());
  const Vector3 base = ladder->transform.position();
  if (climbing_) {
    if (!higher && glm::dot(Flat(self.here - base), into) > kBeyondTheEdge) {
      climbing_ = false;
      return PathStep(self.here, goal);
    }
    return IntoTheLadder(self.here, base, into);
  }
  const Vector3 foot = base - into * kLadderApproach;
  if (glm::length(Flat(foot - self.here)) > kArrived) return PathStep(self.here, foot);
  climbing_ = true;
  return IntoTheLadder(self.here, base, into);
}

bool Autoplay::FollowLevel(const Self& self) {
  if (steps_.empty()) return false;
  SceneObject& root = *self.root;
  Vector3 goal = self.here;
  bool walk = true;
  if (EndGame* end = ActiveEnd(scene_)) {
    goal = VolumeCentre(end->object());
  } else if (PlayerEvent* step = currentStep_.get(); step && step->object().activeInHierarchy()) {
    const Kind kind = step->kind();
    goal = VolumeCentre(step->object());
    if (kind == Kind::kNone) {
      DoLesson(self, *step);
      return true;
    }
    if (const char* button = ButtonFor(kind); button && self.player->lastEvent == &step->object()) {
      SceneObject* offered = Named(root, button);
      if (offered && offered->activeInHierarchy()) {
        StopWalking();
        TapNamed(root, button, kLevelTapCooldown);
        return true;
      }
    }
    const bool holding = kind == Kind::kHoldOut && step->objectToActivate &&
                         step->objectToActivate->activeInHierarchy();
    walk = !holding || glm::length(Flat(goal - self.here)) > kArrived * 4;
  } else {
    StopWalking();
    return true;
  }
  if (!walk || (!climbing_ && glm::length(Flat(goal - self.here)) < kArrived &&
                std::abs(goal.y - self.here.y) < kHigherGround)) {
    StopWalking();
    return true;
  }
  if (now() < unstickUntil_) {
    Steer(root, unstickWay_);
    return true;
  }
  const Vector3 way = LevelPath(self, goal);
  if (!climbing_ && Stuck(self.here)) {
    // Pressed into a corner: a moment sideways and back, then the path again.
    std::uniform_int_distribution<int> side(0, 1);
    const Vector3 across{-way.z, 0, way.x};
    unstickWay_ = across * (side(random_) ? 1.0f : -1.0f) - way * 0.5f;
    unstickUntil_ = now() + kUnstickSeconds;
    return true;
  }
  Look(root, self.eye + way, false);
  Steer(root, way);
  return true;
}

void Autoplay::DoLesson(const Self& self, const PlayerEvent& step) {
  SceneObject& root = *self.root;
  const PlayerShoot& shoot = *self.shoot;
  const SceneObject* lesson = &step.object();
  if (lesson == shoot.pickupMedkitDisable.get()) {
    SceneObject* medkit = scene_.FindWithTag("MedKitPickup");
    if (!medkit) return;
    const Vector3 at = medkit->transform.position();
    Vector3 away = Flat(self.here - at);
    if (glm::length(away) < 1e-3f) away = {0, 0, -1};
    const Vector3 stand = at + glm::normalize(away) * kMedkitReach;
    if (glm::length(Flat(stand - self.here)) > 0.3f) {
      const Vector3 way = PathStep(self.here, stand);
      Look(root, self.eye + way, false);
      Steer(root, way);
      return;
    }
    StopWalking();
    Look(root, at, false);
    TapNamed(root, "PickupMedkitButton", kLevelTapCooldown);
    return;
  }
  StopWalking();
  if (lesson == shoot.medkitEnableObj.get()) {
    TapNamed(root, "HealButton", 3 * kLevelTapCooldown);
  } else if (lesson == shoot.healEnableObj.get()) {
    TapNamed(root, "SwitchWeaponButton", kLevelTapCooldown);
  } else if (!shoot.reloading) {
    TapNamed(root, "ReloadButton", 2 * kLevelTapCooldown);
  }
}

}  // namespace rw
