/*
 * Takes a zombie from a hit through stagger or death to a frozen corpse. TakeDamage lowers health
 * and then either calls Die or starts Stun. Die switches off the living parts, frees the limbs,
 * reports the kill and schedules removal, while DisableRagdoll later freezes the body. The dead
 * flag ends further damage and also stops the behaviour code's wandering and chasing.
 */
#include <string>

#include "platform/animation.h"
#include "platform/audio.h"
#include "platform/navigation.h"
#include "platform/physics.h"
#include "platform/rendering.h"
#include "zombies/kill_counter.h"
#include "zombies/zombie.h"

namespace rw {
namespace {

constexpr int kPainSounds = 4;
constexpr int kEyeSlot = 1;
constexpr float kCorpseLifetime = 7;       // seconds from death to removal
constexpr float kRagdollFreeFall = 2;      // seconds before the corpse may freeze
constexpr float kSettledLimbSpeed = 0.2f;  // metres per second

}  // namespace

void Zombie::TakeDamage(int damageTaken, bool stun) {
  if (dead) return;
  PlayPainSound();
  inSight = true;
  health -= damageTaken;
  // With the default threshold of 50, a walker hit from 100 down to 50 starts running; a zombie
  // already running is skipped.
  if (!angry && health <= angryThreshhold && speed <= 1) Angry();
  if (health <= 0) {
    Die();
    return;
  }
  if (!stun || (stunned && !canReStun)) return;
  // The earlier stagger must stop first, or its end would clear stunned too soon. With 1.335 s
  // staggers, a restart after 1 s would otherwise end 0.335 s later.
  if (lastStun.valid()) StopRoutine(lastStun);
  lastStun = StartRoutine(Stun());
}

void Zombie::PlayPainSound() {
  Random& random = scene().random();
  // The upper bound is excluded, so the draw is 1 or 2 and about half of the hits are silent.
  if (random.Range(1, 3) != 2) return;
  if (zombieDeathSounds.size() < kPainSounds) {
    contentErrors_.Report(
        *this, "Zombie", "zombieDeathSounds",
        "holds " + std::to_string(zombieDeathSounds.size()) + " clips; it needs 4");
    return;
  }
  // Redrawing avoids the same clip twice running. It can finish only because there is more than
  // one clip to draw from.
  int index = lastAudioClip;
  while (index == lastAudioClip) index = random.Range(0, kPainSounds);
  lastAudioClip = index;
  const float pitch = random.Range(1.2f, 1.3f);
  if (!zombieAudio) return;
  zombieAudio->clip = zombieDeathSounds[index];
  zombieAudio->pitch = pitch;
  if (!zombieAudio->isPlaying()) zombieAudio->Play();
}

Routine Zombie::Stun() {
  stunned = true;
  const int reaction = scene().random().Range(1, 3);
  if (zombieAnimator) {
    zombieAnimator->SetInteger("HitReaction", reaction);
    zombieAnimator->SetTrigger("Stun");
  }
  co_await WaitSeconds(stunTime);
  stunned = false;
}

// The guard gives each zombie one kill report and one scheduled removal, even if Die is called
// directly.
void Zombie::Die() {
  if (dead) return;
  if (zombieModelMesh) {
    if (zombieModelMesh->materials.size() > kEyeSlot) {
      zombieModelMesh->materials[kEyeSlot] = eyeDeathMaterial;
    } else {
      contentErrors_.Report(*this, "Zombie", "zombieModelMesh",
                            "has no material slot 1 for the eyes");
    }
  }
  if (enableOnDeath && enableObject) enableObject->SetActive(true);
  if (zombieCollider) zombieCollider->isTrigger = true;
  // The animator stops before the limbs are freed, so it doesn't pose bones that physics now
  // moves.
  if (zombieAnimator) zombieAnimator->enabled = false;
  if (shootDetectorCollider) shootDetectorCollider->enabled = false;
  if (agent) agent->enabled = false;
  FreeRagdoll();
  StartRoutine(DisableRagdoll());
  ReportKill();
  scene().Remove(object(), kCorpseLifetime);
  dead = true;
}

void Zombie::FreeRagdoll() {
  if (ragdollColliders.size() < ragdollRbs.size()) {
    contentErrors_.Report(*this, "Zombie", "ragdollColliders",
                          "holds fewer entries than ragdollRbs");
  }
  for (std::size_t i = 0; i < ragdollRbs.size(); ++i) {
    // A body without a matching collider is still released.
    if (ragdollRbs[i]) ragdollRbs[i]->isKinematic = false;
    if (i < ragdollColliders.size() && ragdollColliders[i]) {
      ragdollColliders[i]->enabled = true;
      ragdollColliders[i]->isTrigger = false;
    }
  }
}

void Zombie::ReportKill() {
  // Both tags are tried, so if both managers are in the scene, each one is told of the kill.
  for (const char* tag : {"ZombieSpawnerManager", "AdaptiveZombieSpawnerManager"}) {
    if (SceneObject* found = scene().FindWithTag(tag)) {
      if (auto* counter = found->GetComponent<KillCounter>()) counter->ZombieKilled();
    }
  }
}

// Freezing begins no earlier than 2 s after death. A missing limb 0 skips the settling wait, and a
// corpse that keeps moving is removed at 7 s regardless.
Routine Zombie::DisableRagdoll() {
  co_await WaitSeconds(kRagdollFreeFall);
  // Limb 0 stands for the whole corpse: once it has settled, the rest has too.
  while (!ragdollRbs.empty() && ragdollRbs[0] && ragdollRbs[0]->speed() > kSettledLimbSpeed) {
    co_await NextFrame();
  }
  for (std::size_t i = 0; i < ragdollRbs.size(); ++i) {
    if (ragdollRbs[i]) ragdollRbs[i]->isKinematic = true;
    if (i < ragdollColliders.size() && ragdollColliders[i]) ragdollColliders[i]->enabled = false;
  }
  TakeOutHitBoxes();
}

void Zombie::TakeOutHitBoxes() {
  // The hit boxes are triggers on the shot layers: left on, they would stop every shot
  // aimed past the frozen corpse until it is removed.
  // Walked in place: a list of the colliders would be allocated at every death.
  auto takeOut = [](auto& self, SceneObject& part) -> void {
    if (part.CompareTag("ZombieHitBox") || part.CompareTag("ZombieHeadHitBox")) {
      for (const auto& component : part.components()) {
        if (auto* collider = detail::CastComponent<Collider>(*component)) collider->enabled = false;
      }
    }
    // Recursion goes on below parts that aren't hit boxes, since tagged ones may sit deeper in the
    // hierarchy.
    for (SceneObject* child : part.transform.children()) self(self, *child);
  };
  takeOut(takeOut, object());
}

}  // namespace rw
