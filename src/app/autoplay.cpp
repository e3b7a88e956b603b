#include "app/autoplay.h"

#include <algorithm>
#include <cmath>
#include <iomanip>

#include "controls/fixed_joystick.h"
#include "controls/fixed_shoot_joystick.h"
#include "controls/fixed_touch_field.h"
#include "controls/rigidbody_first_person_controller.h"
#include "platform/navigation.h"
#include "platform/physics.h"
#include "platform/rendering.h"
#include "platform/ui.h"
#include "platform/video_ads.h"
#include "player/player.h"
#include "waves/zombie_spawner_manager.h"
#include "weapons/player_shoot.h"
#include "weapons/player_weapon.h"
#include "zombies/zombie.h"

namespace rw {
namespace {

constexpr float kEngageDistance = 35;    // metres: zombies further away are ignored
constexpr float kBackOffDistance = 4;    // metres: closer zombies make the bot retreat
constexpr float kApproachDistance = 14;  // metres: further zombies are walked towards
constexpr float kFireAngle = 2.5f;       // degrees of aim error the bot shoots within
constexpr float kLookGain = 0.35f;       // share of the aim error corrected per frame
constexpr float kMaxLookStep = 60;       // pixels of look drag per frame
constexpr float kLookReanchor = 250;     // pixels from where the look finger went down
constexpr int kHealBelow = 45;           // health at which the bot uses a medkit
constexpr double kButtonCooldown = 1.0;
constexpr float kMeleeReach = 2.2f;          // metres a swing reaches
constexpr double kTargetChoicePeriod = 0.1;  // seconds between choices of a target
constexpr float kGuideLead = 2.5f;           // metres the path guide may walk ahead of the bot
constexpr double kGameOverPause = 3.0;       // seconds the bot reads the game-over screen

float YawOf(Vector3 v) {
  return glm::degrees(std::atan2(v.x, v.z));
}
float PitchOf(Vector3 v) {
  return glm::degrees(std::asin(std::clamp(-glm::normalize(v).y, -1.0f, 1.0f)));
}

SceneObject* FindNamed(SceneObject& root, std::string_view name) {
  if (root.name == name) return &root;
  for (SceneObject* child : root.transform.children()) {
    if (SceneObject* found = FindNamed(*child, name)) return found;
  }
  return nullptr;
}

SceneObject* FindTagged(SceneObject& root, std::string_view tag) {
  if (root.CompareTag(tag)) return &root;
  for (SceneObject* child : root.transform.children()) {
    if (SceneObject* found = FindTagged(*child, tag)) return found;
  }
  return nullptr;
}

Vector2 CentreOf(const SceneObject& object) {
  const RectTransform* rect = object.GetComponent<RectTransform>();
  return rect ? rect->screenRect().center() : Vector2{0, 0};
}

}  // namespace

SceneObject* Autoplay::Named(SceneObject& root, std::string_view name) {
  auto found = named_.find(name);
  if (found != named_.end() && found->second) return found->second.get();
  SceneObject* object = FindNamed(root, name);
  if (object) named_[std::string(name)] = Ref<SceneObject>(object);
  return object;
}

Vector3 Autoplay::AimPoint(SceneObject& zombie) {
  // The head hit box when there is one, else head height on the root.
  Ref<SceneObject>& head = heads_[zombie.creationOrder()];
  if (!head) head = Ref<SceneObject>(FindTagged(zombie, "ZombieHeadHitBox"));
  if (head) return head->transform.position();
  return zombie.transform.position() + Vector3{0, 1.6f, 0};
}

bool Autoplay::InClearView(Vector3 eye, Vector3 point) const {
  const Vector3 line = point - eye;
  const float length = glm::length(line);
  if (length < 0.5f) return true;
  const auto hit = Physics(scene_).Raycast(
      eye, line, length - 0.4f, LayerMask::Of({layers::kDefault}), QueryTriggers::Ignore);
  return !hit;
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
  if (now() >= nextPathSearch_) {
    guide->SetDestination(goal);
    nextPathSearch_ = now() + 0.5;
  }
  const Vector3 toLead = guide->transform().position() - here;
  return Vector3{toLead.x, 0, toLead.z} * 4.0f + (goal - here) * 0.05f;
}

Autoplay::Autoplay(Scene& scene, ScriptedInput& input, std::uint64_t seed, std::ostream& out)
    : scene_(scene), input_(input), out_(out), random_(seed) {}

double Autoplay::now() const {
  return scene_.time().unscaledTime;
}

void Autoplay::Hold(Finger finger, Vector2 position) {
  Held& held = fingers_[finger];
  if (!held.down) {
    input_.TouchDown(finger, position, now());
    held = {true, position, position};
  } else if (glm::distance(held.position, position) > 0.01f) {
    input_.TouchMove(finger, position, now());
    held.position = position;
  }
}

void Autoplay::Release(Finger finger) {
  Held& held = fingers_[finger];
  if (!held.down) return;
  input_.TouchUp(finger, held.position, now());
  held.down = false;
}

void Autoplay::ReleaseAll() {
  for (Finger finger : {kMoveFinger, kLookFinger, kFireFinger}) Release(finger);
}

bool Autoplay::TapNamed(SceneObject& root, std::string_view name, double cooldown) {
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
    named_.clear();
    heads_.clear();
    ReleaseAll();
  }
  lifeKills_ = player.zombiesKilled;
  lifeHeadShots_ = player.headShots;
}

void Autoplay::PollInput() {
  WatchWaves();
  if (const VideoAds* ads = scene_.FindSystem<VideoAds>(); ads && ads->showing()) {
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
  if (player->dead) {
    PlayDead(*player);
  } else {
    deadSeen_ = false;
    PlayAlive(*player);
  }
}

void Autoplay::PlayDead(Player& player) {
  if (!deadSeen_) {
    deadSeen_ = true;
    deadSince_ = now();
    ++banked_.deaths;
    ReleaseAll();
  }
  if (now() - deadSince_ < kGameOverPause) return;
  SceneObject& root = player.object();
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
  SceneObject* object = scene_.FindWithTag("ZombieSpawnerManager");
  const auto* waves = object ? object->GetComponent<ZombieSpawnerManager>() : nullptr;
  if (!waves || waves->wave <= lastWave_) return;
  lastWave_ = waves->wave;
  const Totals sofar = totals();
  banked_.wavesReached = std::max(banked_.wavesReached, waves->wave);
  out_ << std::fixed << std::setprecision(1) << "wave " << waves->wave << " at "
       << scene_.time().time << " s: kills " << sofar.kills << ", head shots " << sofar.headShots
       << ", deaths " << sofar.deaths << "\n";
}

void Autoplay::PlayAlive(Player& player) {
  SceneObject& root = player.object();
  const PlayerShoot* shoot = root.GetComponent<PlayerShoot>();
  const PlayerWeapon* weapon = shoot ? shoot->currentWeapon.get() : nullptr;

  if (shoot && player.health < kHealBelow && shoot->totalHealthItems > 0 && !shoot->healing) {
    TapNamed(root, "HealButton", 3 * kButtonCooldown);
  }
  const bool empty = weapon && !weapon->meleeWeapon && weapon->ammoInMag == 0;
  if (shoot && empty && !shoot->reloading) {
    // Out of rounds altogether: on to the next weapon, down to the melee one.
    TapNamed(root, shoot->totalAmmo > 0 ? "ReloadButton" : "SwitchWeaponButton",
             2 * kButtonCooldown);
  }
  const bool melee = weapon && weapon->meleeWeapon;

  const Camera* camera = root.GetComponentInChildren<Camera>();
  const Vector3 here = root.transform.position();
  const Vector3 eye = camera ? camera->transform().position() : here + Vector3{0, 1.6f, 0};
  if (now() >= nextTargetChoice_ || !target_) {
    ChooseTarget(here, eye);
    nextTargetChoice_ = now() + kTargetChoicePeriod;
  }
  SceneObject* target = target_.get();
  const Zombie* targetZombie = target ? target->GetComponent<Zombie>() : nullptr;
  if (targetZombie && targetZombie->dead) target = nullptr;
  const bool targetVisible = target && targetVisible_;
  const float nearest = target ? glm::distance(here, target->transform.position()) : 0.0f;
  if (target) {
    Look(root, AimPoint(*target));
    const Vector3 toward = target->transform.position() - here;
    if (nearest < kBackOffDistance && !melee) {
      Steer(root, -toward, 1.0f);
    } else if (!targetVisible || nearest > (melee ? kMeleeReach * 0.7f : kApproachDistance)) {
      // Closing in along the mesh.
      Steer(root, PathStep(here, target->transform.position()), 0.8f);
    } else {
      Release(kMoveFinger);
    }
    const bool inReach = weapon && (melee ? nearest < kMeleeReach : weapon->ammoInMag > 0);
    if (!targetVisible && weapon && !weapon->meleeWeapon && !shoot->reloading &&
        weapon->ammoInMag < weapon->magazineSize / 3 && shoot->totalAmmo > 0) {
      TapNamed(root, "ReloadButton", 2 * kButtonCooldown);
    }
    if (targetVisible && inReach && aimError_ < (melee ? 20 : kFireAngle) && !shoot->reloading) {
      if (SceneObject* stick = Named(root, "ShootJoystick")) Hold(kFireFinger, CentreOf(*stick));
    } else {
      Release(kFireFinger);
    }
    return;
  }

  Release(kFireFinger);
  // Nothing to shoot: top up the magazine, then wander between points of the yard.
  if (shoot && weapon && !weapon->meleeWeapon && !shoot->reloading &&
      weapon->ammoInMag < weapon->magazineSize / 2 && shoot->totalAmmo > 0) {
    TapNamed(root, "ReloadButton", 2 * kButtonCooldown);
  }
  if (now() >= wanderUntil_ || glm::distance(here, wanderTarget_) < 2) {
    std::uniform_real_distribution<float> spot(-18, 18);
    wanderTarget_ = {spot(random_), here.y, spot(random_)};
    wanderUntil_ = now() + 8;
  }
  const Vector3 step = PathStep(here, wanderTarget_);
  Look(root, here + step + Vector3{0, 1.5f, 0});
  Steer(root, step, 0.6f);
}

void Autoplay::Steer(SceneObject& playerObject, Vector3 direction, float amount) {
  SceneObject* stick = Named(playerObject, "MoveJoystick");
  const RectTransform* rect = stick ? stick->GetComponent<RectTransform>() : nullptr;
  if (!rect) return;
  direction.y = 0;
  if (glm::length(direction) < 1e-3f) return;
  // The stick's axes are the body's right and forward.
  const Vector3 forward = playerObject.transform.forward();
  const Vector3 right = playerObject.transform.right();
  Vector2 push{glm::dot(direction, right), glm::dot(direction, forward)};
  push = glm::normalize(push) * amount;
  const Vector2 centre = rect->screenRect().center();
  const float radius = rect->screenRect().size().x * 0.5f;
  if (!fingers_[kMoveFinger].down) {
    Hold(kMoveFinger, centre);
    return;
  }
  Hold(kMoveFinger, centre + push * radius);
}

void Autoplay::Look(SceneObject& playerObject, Vector3 target) {
  const Camera* camera = playerObject.GetComponentInChildren<Camera>();
  const auto* body = playerObject.GetComponent<RigidbodyFirstPersonController>();
  SceneObject* field = Named(playerObject, "LookField");
  if (!camera || !body || !field || !field->activeInHierarchy()) return;
  const Vector3 eye = camera->transform().position();
  const Vector3 view = camera->transform().forward();
  const Vector3 wanted = target - eye;
  if (glm::length(wanted) < 1e-3f) return;
  const float yawError = DeltaAngle(YawOf(view), YawOf(wanted));
  const float pitchError = PitchOf(wanted) - PitchOf(view);
  aimError_ = glm::degrees(
      std::acos(std::clamp(glm::dot(glm::normalize(wanted), glm::normalize(view)), -1.0f, 1.0f)));

  const float xSensitivity = std::max(0.01f, body->mouseLook.XSensitivity);
  const float ySensitivity = std::max(0.01f, body->mouseLook.YSensitivity);
  // A drag to the right turns right; a drag up looks up, which is negative pitch.
  Vector2 step{yawError / xSensitivity, -pitchError / ySensitivity};
  step *= kLookGain;
  step = glm::clamp(step, Vector2{-kMaxLookStep}, Vector2{kMaxLookStep});

  const RectTransform* rect = field->GetComponent<RectTransform>();
  const Rect area = rect->screenRect();
  // Down well inside the field, away from the buttons along its edges.
  const Vector2 rest{area.min.x + area.size().x * 0.45f, area.min.y + area.size().y * 0.6f};
  Held& look = fingers_[kLookFinger];
  if (!look.down) {
    Hold(kLookFinger, rest);
    return;
  }
  if (glm::distance(look.position, look.anchor) > kLookReanchor) {
    Release(kLookFinger);
    return;
  }
  Hold(kLookFinger, look.position + step);
}

void Autoplay::ChooseTarget(Vector3 here, Vector3 eye) {
  // The nearest zombie in clear view, else the nearest one to go after.
  target_.reset();
  targetVisible_ = false;
  float nearest = kEngageDistance * 4;
  for (SceneObject* candidate : scene_.FindAllWithTag("Zombie")) {
    const Zombie* zombie = candidate->GetComponent<Zombie>();
    if (!zombie || zombie->dead) continue;
    const float distance = glm::distance(here, candidate->transform.position());
    if (distance >= nearest && (targetVisible_ || distance >= kEngageDistance)) continue;
    const bool visible = distance < kEngageDistance && InClearView(eye, AimPoint(*candidate));
    if ((visible && !targetVisible_) || (visible == targetVisible_ && distance < nearest)) {
      nearest = distance;
      target_ = Ref<SceneObject>(candidate);
      targetVisible_ = visible;
    }
  }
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
       << " wall s\n";
}

}  // namespace rw
