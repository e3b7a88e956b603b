#pragma once

// A zombie: wanders on the navigation mesh until it notices the player, then chases,
// turns and strikes; takes damage, staggers and dies into a ragdoll. It has no frame tick:
// a repeating DetectPlayer, the Wander routine and the animator's root motion drive it.

#include <memory>
#include <vector>

#include "common/content_errors.h"
#include "platform/scene.h"
#include "weapons/zombie_target.h"

namespace rw {

class Animator;
class AudioClip;
class AudioSource;
class BoxCollider;
class CapsuleCollider;
class Collider;
class ContentFindings;
class NavMeshAgent;
class Player;
class Rigidbody;
class SkinnedMeshRenderer;
struct Material;
template <class T>
class Schema;

class Zombie : public ZombieTarget {
 public:
  /// Hit points; raised at set-up by 5 per wave beyond the first.
  int health = 100;
  bool dead = false;
  /// True while a stagger runs.
  bool stunned = false;
  /// Alternative body models under the zombie; entry 0 is active in the template.
  std::vector<Ref<SceneObject>> zombieModels;
  Ref<SceneObject> zombieModel;
  /// The chosen model's renderer; material slot 1 holds the eyes.
  Ref<SkinnedMeshRenderer> zombieModelMesh;
  /// Animation playback rate chosen at set-up.
  float animatorSpeed = 1;
  /// Gait: 1 walk, 2 run. Only ever rises.
  int speed = 1;
  /// Health at or below which a walker starts running.
  int angryThreshhold = 50;
  /// Set: damage never makes the zombie run.
  bool angry = false;
  /// Seconds of recovery after the hit moment of an attack, > 0.
  float attackTime = 1;
  /// Seconds from the start of an attack to its hit moment, > 0.
  float attackDelayTime = 1;
  /// Degrees: half-angle of the sight cone.
  float viewAngle = 60;
  /// Metres of sight.
  float viewDistance = 20;
  /// Metres of reach.
  float attackDistance = 1;
  /// Degrees: half-angle within which the zombie strikes instead of turning.
  float attackAngle = 75;
  int attackDamage = 25;
  /// Set by the weapon code once it has counted this kill.
  bool done = false;
  /// Seconds a stagger lasts.
  float stunTime = 1.335f;
  /// Origin of the angle tests.
  Ref<Transform> zombieHead;
  Ref<Transform> player;
  Ref<Player> playerScript;
  Ref<NavMeshAgent> agent;
  Ref<Animator> zombieAnimator;
  /// Blocks movement while alive; a trigger once dead.
  Ref<CapsuleCollider> zombieCollider;
  /// Limb bodies, kinematic while alive.
  std::vector<Ref<Rigidbody>> ragdollRbs;
  /// Limb colliders, index-parallel to `ragdollRbs`, disabled while alive.
  std::vector<Ref<Collider>> ragdollColliders;
  /// What automatic fire looks for; switched off at death.
  Ref<BoxCollider> shootDetectorCollider;
  /// The animation's root motion sets the agent's speed.
  bool useRootMotion = true;
  /// From the start of an attack until its recovery has ended.
  bool attacking = false;
  /// The zombie has noticed the player; never cleared.
  bool inSight = false;
  /// Metres, as last measured by DetectPlayer.
  float distanceToPlayer = 0;
  /// Degrees, as last measured.
  float angleToPlayer = 0;
  /// Metres: wander radius.
  float maxWanderDistance = 3;
  /// Entry 0: the probability that the zombie walks.
  std::vector<float> speedProbability;
  /// A stagger may restart while one runs.
  bool canReStun = true;
  /// The voice.
  Ref<AudioSource> zombieAudio;
  /// Pain sounds; the first four are used.
  std::vector<std::shared_ptr<const AudioClip>> zombieDeathSounds;
  /// Index of the pain sound played last.
  int lastAudioClip = 0;
  bool enableOnDeath = false;
  /// Shown at death when `enableOnDeath` is set.
  Ref<SceneObject> enableObject;
  RoutineHandle lastStun;
  /// Put into the model's eye slot at death.
  std::shared_ptr<Material> eyeDeathMaterial;

  static void Describe(Schema<Zombie>& s);
  static void CheckContent(const Zombie& zombie, ContentFindings& findings);

  void OnCreate() override;
  void OnDisable() override;
  void OnRootMotion(const RootMotion& motion) override;

  void DetectPlayer();
  /// For authored events: one chase step.
  void PlayerDetected();
  void FindNewDestination();
  void ChasePlayer();
  void Attack();
  Routine Wander();
  Routine AttackTime();
  void Angry();

  /// Does nothing to a dead zombie. When it returns after a killing hit, `dead` is set and
  /// the limb bodies are free to be pushed.
  void TakeDamage(int damageTaken, bool stun) override;
  Routine Stun();
  void Die() override;
  Routine DisableRagdoll();

  bool isDead() const override { return dead; }
  bool killCounted() const override { return done; }
  void MarkKillCounted() override { done = true; }

 private:
  void ChooseModel();
  void ChooseGait();
  void SetGaitParameter(int gait);
  void PlayPainSound();
  void FreeRagdoll();
  void TakeOutHitBoxes();
  void ReportKill();
  bool SeesPlayer();
  /// Where the player's body is, not the rig's origin: a ray to the feet grazes the floor.
  Vector3 PlayerPosition() const;
  float AngleToPlayerFromHead() const;

  ContentErrors contentErrors_;
};

}  // namespace rw
