// The bot on a map divided into rooms: it keeps count of its points, walks up to the
// cheapest rubble it can afford while nothing is near, buys it with the HUD's button and
// moves on into the room behind it.

#include <algorithm>
#include <cmath>
#include <iomanip>

#include "app/autoplay.h"
#include "level_events/barricade.h"
#include "platform/navigation.h"
#include "platform/physics.h"
#include "platform/ui.h"
#include "player/player.h"
#include "waves/adaptive_spawner.h"
#include "waves/adaptive_zombie_spawner_manager.h"

namespace rw {
namespace {

constexpr float kErrandThreatDistance = 9;  // metres: nearer zombies are fought first
constexpr float kOfferStandOff = 1.4f;      // metres from the rubble's middle to stand at
constexpr double kBackOffSeconds = 1.2;     // walking out of an offer to enter it afresh
constexpr double kExploreSeconds = 25;      // seconds spent in a room just opened
constexpr double kBuyCooldown = 0.5;

AdaptiveZombieSpawnerManager* RoomManager(const Scene& scene) {
  SceneObject* found = scene.FindWithTag("AdaptiveZombieSpawnerManager");
  return found ? found->GetComponent<AdaptiveZombieSpawnerManager>() : nullptr;
}

/// The room whose volume holds `point`, or -1.
int RoomAt(const AdaptiveZombieSpawnerManager& manager, Vector3 point) {
  for (std::size_t i = 0; i < manager.zombieSpawners.size(); ++i) {
    const AdaptiveSpawner* room = manager.zombieSpawners[i].get();
    const Collider* volume = room ? room->GetComponent<Collider>() : nullptr;
    if (!volume) continue;
    Bounds bounds = volume->bounds();
    bounds.extents.y += 2;  // feet on the floor stand below the volume's middle
    if (bounds.Contains(point)) return static_cast<int>(i);
  }
  return -1;
}

Vector3 Flat(Vector3 v) {
  return {v.x, 0, v.z};
}

}  // namespace

void Autoplay::CountPoints(const Player& player) {
  if (!player.adaptiveSurvivalPlayer) return;
  pointsMode_ = true;
  const int change = player.points - lastPoints_;
  if (change > 0) banked_.pointsEarned += change;
  if (change < 0) {
    banked_.pointsSpent -= change;
    ++banked_.barricades;
  }
  lastPoints_ = player.points;
  if (const AdaptiveZombieSpawnerManager* manager = RoomManager(scene_)) {
    roomsEntered_.insert(manager->currentRoom);
  }
}

bool Autoplay::RunBarricadeErrands(const Self& self, float nearestThreat) {
  if (!self.player->adaptiveSurvivalPlayer) return false;
  const AdaptiveZombieSpawnerManager* manager = RoomManager(scene_);
  SceneObject& root = *self.root;
  SceneObject* button = Named(root, "BaricadeButton");
  const bool offered = button && button->activeInHierarchy();
  const Image* face = button ? button->GetComponent<Image>() : nullptr;
  const bool touchable = offered && face && face->raycastTarget;
  if (touchable) TapNamed(root, "BaricadeButton", kBuyCooldown);

  if (now() < backOffUntil_) {
    const Vector3 away = Flat(self.here - backOffFrom_);
    Look(root, self.eye + away, false);
    Steer(root, away);
    return true;
  }
  if (nearestThreat < kErrandThreatDistance || !manager) return false;

  // The cheapest standing rubble the points pay for, on a side of it the bot can reach.
  const Barricade* best = nullptr;
  Vector3 goal{0, 0, 0};
  int beyond = -1;
  for (SceneObject* object : scene_.FindAllWithTag("SurvivalBaricade")) {
    const Barricade* barricade = object->GetComponent<Barricade>();
    if (!barricade || barricade->cost > self.player->points) continue;
    if (best && barricade->cost >= best->cost) continue;
    const Transform& at = object->transform;
    for (float side : {-1.0f, 1.0f}) {
      const Vector3 stand = at.position() + at.forward() * (side * kOfferStandOff);
      const int room = RoomAt(*manager, stand);
      if (room < 0 || !roomsEntered_.contains(room)) continue;
      best = barricade;
      goal = stand;
      beyond = RoomAt(*manager, at.position() - at.forward() * (side * 2 * kOfferStandOff));
      break;
    }
  }
  if (!best) return false;
  if (offered && !touchable && glm::length(Flat(goal - self.here)) < 2.5f) {
    // Walked in before the points were there: out and in again.
    backOffFrom_ = best->transform().position();
    backOffUntil_ = now() + kBackOffSeconds;
    return true;
  }
  errandBeyond_ = beyond;
  const Vector3 step = PathStep(self.here, goal);
  Look(root, self.eye + step, false);
  Steer(root, step);
  return true;
}

bool Autoplay::WanderThroughRooms(const Self& self) {
  const AdaptiveZombieSpawnerManager* manager = RoomManager(scene_);
  if (!manager || manager->zombieSpawners.empty()) return false;
  // A room just opened is where the bot goes first; then it roams the rooms it has been in.
  if (errandBeyond_ >= 0 && !roomsEntered_.contains(errandBeyond_)) {
    exploreRoom_ = errandBeyond_;
    exploreUntil_ = now() + kExploreSeconds;
    errandBeyond_ = -1;
    wanderUntil_ = 0;
  }
  if (now() >= wanderUntil_ || glm::distance(Flat(self.here), Flat(wanderTarget_)) < 2) {
    int room = exploreRoom_;
    if (now() >= exploreUntil_ || room < 0) {
      std::vector<int> known(roomsEntered_.begin(), roomsEntered_.end());
      std::uniform_int_distribution<std::size_t> pick(0, known.size() - 1);
      room = known.empty() ? 0 : known[pick(random_)];
    }
    const AdaptiveSpawner* target =
        room >= 0 && room < static_cast<int>(manager->zombieSpawners.size())
            ? manager->zombieSpawners[room].get()
            : nullptr;
    const Collider* volume = target ? target->GetComponent<Collider>() : nullptr;
    if (!volume) return false;
    const Bounds bounds = volume->bounds();
    std::uniform_real_distribution<float> across(-0.6f, 0.6f);
    wanderTarget_ = {bounds.center.x + across(random_) * bounds.extents.x, self.here.y,
                     bounds.center.z + across(random_) * bounds.extents.z};
    wanderUntil_ = now() + 8;
  }
  const Vector3 step = PathStep(self.here, wanderTarget_);
  Look(*self.root, self.eye + step, false);
  Steer(*self.root, step);
  return true;
}

void Autoplay::PrintPoints() const {
  if (!pointsMode_) return;
  const Totals all = totals();
  out_ << ", barricades " << all.barricades << ", points earned " << all.pointsEarned << ", spent "
       << all.pointsSpent;
}

}  // namespace rw
