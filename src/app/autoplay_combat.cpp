// What the bot fights with and whom: the zombies it sees, the one it turns to, when a
// touch on the fire stick is worth a round, and keeping the weapons loaded.

#include <algorithm>
#include <cmath>

#include "app/autoplay.h"
#include "platform/navigation.h"
#include "platform/physics.h"
#include "platform/rendering.h"
#include "player/player.h"
#include "weapons/player_shoot.h"
#include "weapons/player_weapon.h"
#include "zombies/zombie.h"

namespace rw {
namespace {

constexpr float kSightDistance = 35;     // metres: zombies further away are not aimed at
constexpr double kSightPeriod = 0.1;     // seconds between looks round the yard
constexpr float kTargetStickiness = 2;   // metres a new target must be nearer by
constexpr float kHeadScatter = 0.22f;    // metres a round may stray from a head's centre
constexpr float kPointBlank = 2.5f;      // metres: a body shot is worth a round
constexpr float kShotgunReach = 7;       // metres: most pellets still land
constexpr float kMeleeReach = 2.2f;      // metres from which a lunging swing strikes
constexpr double kTapSeconds = 0.04;     // a fire touch long enough for one shot
constexpr float kViewLagFrames = 3;      // frames the view trails a moving zombie by
constexpr int kHealBelow = 45;           // health at which the bot uses a medkit
constexpr float kQuietDistance = 9;      // metres: nearer zombies leave no time to reload
constexpr double kButtonCooldown = 1.0;  // seconds between taps on one kind of button
constexpr float kHulkingReach = 2;       // metres of reach that mark a boss
constexpr float kHulkingDetour = 12;     // metres a blade would rather walk than fight one
constexpr int kRoundsForBosses = 24;     // rounds kept back for the bosses
constexpr float kBossGunDistance = 20;   // metres: a boss this near brings the gun out
constexpr float kBossPreference = 6;     // metres a gun would rather walk to a boss
constexpr float kOutOfSightDetour = 40;  // metres a zombie in view is worth over a hidden one
constexpr float kWallClearance = 0.12f;  // metres a round's path keeps from walls it grazes

float GroundDistance(Vector3 a, Vector3 b) {
  return glm::length(Vector2{a.x - b.x, a.z - b.z});
}

bool ZombieAlive(const SceneObject& object) {
  const Zombie* zombie = object.GetComponent<Zombie>();
  return zombie && !zombie->dead;
}

}  // namespace

bool Hulking(const SceneObject& zombie) {
  const Zombie* body = zombie.GetComponent<Zombie>();
  return body && body->attackDistance > kHulkingReach;
}

float HeadShotReach(const PlayerWeapon& weapon) {
  // The spread a round leaves with from rest, as a distance from the aim point, stays
  // within a head this far out.
  const float spread = 5 * weapon.spreadFactorMultiplier;
  return spread > 0 ? kHeadScatter / spread : weapon.range;
}

Vector3 Autoplay::AimPoint(SceneObject& zombie) {
  // The head hit box when there is one, else head height on the root; ahead of a moving
  // zombie by as much as the view lags behind one.
  Ref<SceneObject>& head = heads_.Emplace(zombie, {});
  if (!head) {
    zombie.GetComponentsInChildren<Collider>(colliders_);
    for (Collider* collider : colliders_) {
      if (collider->CompareTag("ZombieHeadHitBox")) head = Ref<SceneObject>(&collider->object());
    }
  }
  const NavMeshAgent* agent = zombie.GetComponent<NavMeshAgent>();
  const float frame = scene_.time().unscaledDeltaTime;
  const Vector3 lead = agent ? agent->velocity() * (frame * kViewLagFrames) : Vector3{0, 0, 0};
  if (head) return head->transform.position() + lead;
  return zombie.transform.position() + Vector3{0, 1.6f, 0} + lead;
}

bool Autoplay::InClearView(Vector3 eye, Vector3 point) const {
  const Vector3 line = point - eye;
  const float length = glm::length(line);
  if (length < 0.5f) return true;
  const auto hit = PhysicsWorld::Of(scene_).Raycast(
      eye, line, length - 0.4f, LayerMask::Of({layers::kDefault}), QueryTriggers::Ignore);
  return !hit;
}

void Autoplay::SeeThreats(const Self& self) {
  threats_.clear();
  scene_.FindAllWithTag("Zombie", candidates_);
  for (SceneObject* candidate : candidates_) {
    if (!ZombieAlive(*candidate)) continue;
    Threat threat{Ref<SceneObject>(candidate),
                  GroundDistance(self.here, candidate->transform.position()), false};
    threat.visible =
        threat.distance < kSightDistance && InClearView(self.eye, AimPoint(*candidate));
    threats_.push_back(threat);
  }
  std::sort(threats_.begin(), threats_.end(),
            [](const Threat& a, const Threat& b) { return a.distance < b.distance; });
}

const Autoplay::Threat* Autoplay::ChooseTarget(const Self& self) {
  // The nearest zombie in clear view, else the nearest one to go after; a blade leaves
  // the big ones for last, as they outreach it and take many blows. The current target
  // keeps the bot's attention unless another comes clearly nearer.
  const auto cost = [&self](const Threat& threat) {
    const float hulk = !Hulking(*threat.object) ? 0
                       : self.melee             ? kHulkingDetour
                                                : -kBossPreference;
    return threat.distance + hulk + (threat.visible ? 0 : kOutOfSightDetour);
  };
  const Threat* best = nullptr;
  for (const Threat& threat : threats_) {
    if (!best || cost(threat) < cost(*best)) best = &threat;
  }
  if (!best) return nullptr;
  for (const Threat& threat : threats_) {
    if (threat.object == target_.get() && cost(threat) < cost(*best) + kTargetStickiness) {
      best = &threat;
    }
  }
  target_ = best->object;
  return best;
}

Autoplay::Struck Autoplay::LineOfFire(const Self& self) const {
  const Transform* start = self.shoot->shootStart.get();
  if (!start || !self.weapon) return Struck::kNothing;
  const auto hit = PhysicsWorld::Of(scene_).Raycast(start->position(), start->forward(),
                                                    self.weapon->range, self.shoot->shootMask);
  if (!hit || !hit->collider) return Struck::kNothing;
  const bool head = hit->collider->CompareTag("ZombieHeadHitBox");
  if (!head && !hit->collider->CompareTag("ZombieHitBox")) return Struck::kNothing;
  if (!ZombieAlive(hit->collider->transform().root().object())) return Struck::kNothing;
  // A line that grazes a corner lets the rounds, which stray a little and leave a frame
  // later, strike the wall: on the Evacuation's roof the bot emptied its rifle into the
  // stairwell's corner at a zombie standing just behind it, and was bitten to death.
  if (PhysicsWorld::Of(scene_).SphereCast(start->position(), kWallClearance, start->forward(),
                                          hit->distance, LayerMask::Of({layers::kDefault}),
                                          QueryTriggers::Ignore)) {
    return Struck::kNothing;
  }
  return head ? Struck::kHead : Struck::kBody;
}

bool Autoplay::WantsToFire(const Self& self, const Threat& target) {
  const PlayerWeapon& weapon = *self.weapon;
  if (self.shoot->healing || !target.visible) return false;
  if (self.melee) return target.distance < kMeleeReach && aimError_ < 25;
  if (now() < fireUntil_) return true;
  if (weapon.ammoInMag <= 0 || self.shoot->reloading || weapon.fireRate > 0) return false;
  const Struck line = LineOfFire(self);
  if (line == Struck::kNothing) return false;
  bool worth = false;
  if (weapon.bulletsPerShot > 1) {
    worth = target.distance < kShotgunReach;
  } else {
    const float spread = weapon.currentSpreadFactor + 5 * weapon.spreadFactorMultiplier;
    worth = (line == Struck::kHead && spread * target.distance < kHeadScatter) ||
            target.distance < kPointBlank;
  }
  // Down for two frames at least, so the stick and the handler both see the touch.
  if (worth) fireUntil_ = now() + std::max(kTapSeconds, 2.5 * scene_.time().unscaledDeltaTime);
  return worth;
}

void Autoplay::KeepWeaponsReady(const Self& self, float nearestThreat) {
  PlayerShoot& shoot = *self.shoot;
  SceneObject& root = *self.root;
  if (self.player->health < kHealBelow && shoot.totalHealthItems > 0 && !shoot.healing &&
      nearestThreat > kQuietDistance) {
    TapNamed(root, "HealButton", 3 * kButtonCooldown);
    return;
  }
  if (shoot.healing || shoot.reloading || !self.weapon) return;
  // The slot to hold: the primary while it or the reserve has rounds, else a loaded
  // secondary, else the melee weapon.
  const auto weaponIn = [&shoot](int slot) -> const PlayerWeapon* {
    if (slot >= int(shoot.equippedWeapons.size())) return nullptr;
    const int id = shoot.equippedWeapons[slot];
    if (id <= 0 || id >= int(shoot.weapons.size())) return nullptr;
    return shoot.weapons[id].get();
  };
  // Rounds are few and never come back: once they run low the blade does the ordinary
  // work and the gun is kept for the bosses.
  int rounds = shoot.totalAmmo;
  for (int slot : {1, 2}) {
    const PlayerWeapon* weapon = weaponIn(slot);
    if (weapon && !weapon->meleeWeapon) rounds += weapon->ammoInMag;
  }
  const bool bossAbout = std::any_of(threats_.begin(), threats_.end(), [](const Threat& threat) {
    return threat.visible && threat.distance < kBossGunDistance && Hulking(*threat.object);
  });
  int wanted = 3;
  for (int slot : {1, 2}) {
    const PlayerWeapon* weapon = weaponIn(slot);
    if (!weapon || weapon->meleeWeapon || (weapon->ammoInMag <= 0 && shoot.totalAmmo <= 0)) {
      continue;
    }
    if (rounds > kRoundsForBosses || bossAbout) wanted = slot;
    break;
  }
  // The switch button steps through the slots from the current one; the weapon in hand
  // may differ from that slot's after a second life, which arms the primary.
  const PlayerWeapon* wantedWeapon = weaponIn(wanted);
  if (wantedWeapon && wantedWeapon != self.weapon) {
    TapNamed(root, "SwitchWeaponButton", kButtonCooldown);
    return;
  }
  const PlayerWeapon& weapon = *self.weapon;
  if (weapon.meleeWeapon || shoot.totalAmmo <= 0 || weapon.ammoInMag * 2 > weapon.magazineSize) {
    return;
  }
  // Top up while nothing is near; a shotgun loads shell by shell and fires mid-reload.
  const float quiet = weapon.bulletsPerShot > 1 ? kShotgunReach : kQuietDistance;
  if (nearestThreat > quiet || weapon.ammoInMag == 0) {
    TapNamed(root, "ReloadButton", 2 * kButtonCooldown);
  }
}

void Autoplay::PlayAlive(Player& player) {
  Self self;
  self.root = &player.object();
  self.player = &player;
  self.shoot = self.root->GetComponent<PlayerShoot>();
  self.weapon = self.shoot ? self.shoot->currentWeapon.get() : nullptr;
  if (!self.shoot || !self.weapon) return;
  self.melee = self.weapon->meleeWeapon;
  const Camera* camera = self.root->GetComponentInChildren<Camera>();
  self.here = self.root->transform.position();
  self.eye = camera ? camera->transform().position() : self.here + Vector3{0, 1.6f, 0};

  if (now() >= nextSight_) {
    SeeThreats(self);
    nextSight_ = now() + kSightPeriod;
  }
  // Threats seen a moment ago may have died since.
  std::erase_if(threats_, [](const Threat& threat) {
    return !threat.object || !ZombieAlive(*threat.object);
  });
  const float nearest = threats_.empty() ? 1e9f : threats_.front().distance;
  KeepWeaponsReady(self, nearest);
  if (ShouldRetreat(self, nearest)) {
    Retreat(self);
    return;
  }

  if (RunBarricadeErrands(self, nearest)) return;
  // Halfway up a ladder nothing but climbing on gets the bot anywhere.
  const Threat* target = Climbing(self) ? nullptr : ChooseTarget(self);
  if (target && NotWorthFighting(self, *target)) target = nullptr;
  if (!target) {
    if (!FollowLevel(self)) Wander(self);
    return;
  }
  const bool fire = WantsToFire(self, *target);
  Look(*self.root, AimPoint(*target->object), fire);
  Fight(self, *target);
}

}  // namespace rw
