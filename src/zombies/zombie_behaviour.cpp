/*
 * Set-up picks a body, a gait and wave-scaled strength, then starts two loops that run side by
 * side. DetectPlayer measures the distance and, once the zombie has noticed the player, hands over
 * to ChasePlayer, which steers the agent and either turns the body or starts an attack. Wander
 * picks random destinations while inSight is unset. Both loops share inSight and dead, which the
 * damage code also sets.
 */
#include <glm/geometric.hpp>

#include "menus/game_manager.h"
#include "platform/animation.h"
#include "platform/audio.h"
#include "platform/navigation.h"
#include "platform/physics.h"
#include "platform/rendering.h"
#include "player/player.h"
#include "zombies/detection_bands.h"
#include "zombies/zombie.h"

namespace rw {
namespace {

constexpr std::string_view kDetectPlayer = "DetectPlayer";
constexpr float kFirstDetectionPeriod = 1;  // seconds
constexpr float kTurnRate = 10;             // share of the turn per second of frame time
constexpr float kArrivedDistance = 1;       // metres of path left that count as arrived
constexpr int kIdle = 0;
constexpr int kWalk = 1;
constexpr int kRun = 2;
constexpr int kWalkableAreaMask = 1 << kWalkableNavArea;

}  // namespace

void Zombie::OnCreate() {
  ChooseModel();
  if (SceneObject* found = scene().FindWithTag("Player")) {
    player = &found->transform;
    playerScript = found->GetComponent<Player>();
  }
  Random& random = scene().random();
  transform().localScale *= random.Range(1.0f, 1.1f);
  ChooseGait();
  const int wave = GameManager::wave;
  // On wave 1 the rate falls between about 0.747 and 1.247, and each further wave adds about 0.03.
  animatorSpeed = random.Range(0.75f, 1.25f) - 0.033f + static_cast<float>(wave) / 33.0f;
  // A template health of 100 stays 100 on wave 1 and becomes 110 on wave 3.
  health = health - 5 + 5 * wave;
  if (zombieAnimator) zombieAnimator->speed = animatorSpeed;
  // Attack timings shrink as playback quickens, so the hit moment keeps step with the animation.
  // This needs animatorSpeed to be final.
  attackTime /= animatorSpeed;
  attackDelayTime /= animatorSpeed;
  StartRepeating(kDetectPlayer, &Zombie::DetectPlayer, 0, kFirstDetectionPeriod);
  StartRoutine(Wander());
  if (zombieAudio) {
    zombieAudio->spatialBlend = 1;
    zombieAudio->volume = 0.2f;
    zombieAudio->minDistance = 2;
    zombieAudio->maxDistance = 7;
  }
}

void Zombie::ChooseModel() {
  if (zombieModels.empty()) {
    contentErrors_.Report(*this, "Zombie", "zombieModels", "is empty; it needs one model");
    return;
  }
  // The template's active body goes off before the draw, or it would show together with another
  // choice. Drawing index 0 switches it back on.
  if (zombieModels[0]) zombieModels[0]->SetActive(false);
  const int index = scene().random().Range(0, static_cast<int>(zombieModels.size()));
  zombieModel = zombieModels[index];
  if (!zombieModel) return;
  zombieModel->SetActive(true);
  zombieModelMesh = zombieModel->GetComponentInChildren<SkinnedMeshRenderer>();
}

void Zombie::ChooseGait() {
  if (speedProbability.empty()) {
    contentErrors_.Report(*this, "Zombie", "speedProbability",
                          "is empty; entry 0 is the chance of walking");
    return;
  }
  const float r = scene().random().Range(0.0f, 1.0f);
  // With a first entry of 0.7, a draw of 0.5 walks and a draw of 0.8 runs.
  speed = (r > 0 && r < speedProbability[0]) ? kWalk : kRun;
}

void Zombie::SetGaitParameter(int gait) {
  if (zombieAnimator) zombieAnimator->SetInteger("Speed", gait);
}

void Zombie::DetectPlayer() {
  if (!player) return;
  distanceToPlayer = glm::distance(PlayerPosition(), transform().position());
  if (!inSight && SeesPlayer()) {
    SetGaitParameter(speed);
    inSight = true;
  }
  if (inSight) ChasePlayer();
  // At 15 m the check restarts with a 3.5 s period; at 7 m there is no band, so the current repeat
  // is left running. The old repeat is cancelled before its replacement starts under the same
  // name.
  if (std::optional<float> period = DetectionPeriod(distanceToPlayer)) {
    CancelRepeating(kDetectPlayer);
    StartRepeating(kDetectPlayer, &Zombie::DetectPlayer, 0, *period);
  }
}

// Without playerScript this dereferences player, so callers must have checked player first.
Vector3 Zombie::PlayerPosition() const {
  return playerScript ? playerScript->BodyCentre() : player->position();
}

// The ray must strike something tagged "Player" first, so a wall in between hides the player. The
// angle is refreshed only after that test succeeds.
bool Zombie::SeesPlayer() {
  const Vector3 from = transform().position();
  const std::optional<RaycastHit> hit =
      PhysicsWorld::Of(scene()).Raycast(from, PlayerPosition() - from, viewDistance);
  if (!hit || !hit->transform || !hit->transform->object().CompareTag("Player")) return false;
  angleToPlayer = AngleToPlayerFromHead();
  return angleToPlayer < viewAngle;
}

float Zombie::AngleToPlayerFromHead() const {
  const Vector3 head = zombieHead ? zombieHead->position() : transform().position();
  return Angle(PlayerPosition() - head, transform().forward());
}

void Zombie::PlayerDetected() {
  ChasePlayer();
}

void Zombie::ChasePlayer() {
  if (dead || !player) return;
  // The destination is updated even during an attack or a stagger; those states hold back only
  // turning and striking.
  if (agent) agent->SetDestination(PlayerPosition());
  // The distance is the one DetectPlayer stored last, not a fresh measurement.
  if (attacking || stunned || !(distanceToPlayer < attackDistance)) return;
  angleToPlayer = AngleToPlayerFromHead();
  if (angleToPlayer < attackAngle) {
    Attack();
    return;
  }
  // The body's centre stands higher than the zombie's feet; the turn stays upright.
  Vector3 toPlayer = PlayerPosition() - transform().position();
  toPlayer.y = 0;
  const Quaternion facing = LookRotation(toPlayer, kUp);
  // A 0.02 s frame gives a blend share of 0.2.
  transform().SetRotation(
      Lerp(transform().rotation(), facing, scene().time().deltaTime * kTurnRate));
}

void Zombie::Attack() {
  attacking = true;
  if (zombieAnimator) zombieAnimator->SetTrigger("Attack");
  // A hidden zombie's blow never runs; it must not stay attacking for when it is shown.
  if (!StartRoutine(AttackTime()).valid()) attacking = false;
}

void Zombie::OnDisable() {
  // A blow in flight goes with the object's routines, so it never clears the flag itself.
  attacking = false;
}

// The recovery wait runs whether or not the blow lands, so a stagger at the hit moment cancels the
// damage but not the cooldown. ChasePlayer starts no second attack until the flag clears.
Routine Zombie::AttackTime() {
  co_await WaitSeconds(attackDelayTime);
  // Reach is measured again at the hit moment; the angle is not.
  if (player && glm::distance(PlayerPosition(), transform().position()) < attackDistance && !dead &&
      !stunned && playerScript) {
    playerScript->TakeDamage(attackDamage);
  }
  co_await WaitSeconds(attackTime);
  attacking = false;
}

Routine Zombie::Wander() {
  FindNewDestination();
  while (!dead) {
    if (!inSight && agent && agent->remainingDistance() < kArrivedDistance) {
      SetGaitParameter(kIdle);
      co_await WaitSeconds(scene().random().Range(2.25f, 3.5f));
      FindNewDestination();
    }
    // Yielding here lets the frame proceed while the zombie is still walking or is chasing;
    // without it the loop would spin forever.
    co_await NextFrame();
  }
}

void Zombie::FindNewDestination() {
  if (dead) return;
  SetGaitParameter(speed);
  Random& random = scene().random();
  const Vector3 candidate = transform().position() + random.InsideUnitSphere() * maxWanderDistance;
  // Candidate and search radius are both random, so some samples find no walkable ground.
  const float radius = random.Range(0.0f, maxWanderDistance);
  const Navigation* navigation = Navigation::Of(scene());
  if (!navigation || !agent) return;
  // Sampling that finds nothing keeps the current destination.
  const NavMeshHit sample = navigation->SamplePosition(candidate, radius, kWalkableAreaMask);
  if (sample.hit) agent->SetDestination(sample.position);
}

void Zombie::Angry() {
  speed = kRun;
  SetGaitParameter(kRun);
  // Marking the player as noticed makes the next DetectPlayer chase without a sight test.
  inSight = true;
}

void Zombie::OnRootMotion(const RootMotion& motion) {
  const float frameTime = scene().time().deltaTime;
  if (!useRootMotion || !agent || frameTime <= 0) return;
  // Moving 0.03 m in a 0.02 s frame sets 1.5 m/s. The check above keeps a zero frame time out of
  // the division.
  agent->speed = glm::length(motion.deltaPosition) / frameTime;
}

}  // namespace rw
