/*
 * Follows damage from the hit to its effects: pain sounds, the change from walking to running,
 * stuns, the ragdoll and the report to the wave managers. Draws for a hit are queued just before
 * TakeDamage, after the spawn has used up the four set-up draws. Effects of the hit itself are
 * checked straight away, while those that take time are checked after stepping the world just
 * short of the expected moment and just past it. A zombie starts with 100 health here, which the
 * damage amounts are chosen around.
 */
#include <gtest/gtest.h>

#include "platform/log.h"
#include "platform/ui.h"
#include "support/zombie_arena.h"
#include "waves/adaptive_zombie_spawner_manager.h"
#include "waves/zombie_spawner_manager.h"

namespace rw {
namespace {

using testing::World;
using testing::ZombieArena;
using testing::ZombieOptions;
using testing::ZombieParts;

// Each test starts from its own world, and the zombie is turned away from the player so that it
// begins unaware.
class ZombieDamageTest : public ::testing::Test {
 protected:
  /// A zombie that has not noticed the player 15 m away, walking unless told otherwise.
  ZombieParts Zombie15m(std::function<void(Zombie&)> author = {}) {
    // These four draws cover set-up only, leaving the queue empty for the draws that a test adds
    // for its hits.
    world.random().Queue({0, 1.0f, 0.25f, 1.0f});
    return arena.Spawn({0, 0, 0}, 180, ZombieOptions{.withAgent = true, .author = author});
  }

  World world;
  ZombieArena arena{world};
};

// The last index starts at 0, which is why a first draw of 0 is rejected. The first hit reads coin
// 2, rejects 0 and 0, takes 3 and uses 1.25 as pitch. The second rejects 3 twice, because 3 is now
// the last index, and takes 1.
TEST_F(ZombieDamageTest, PainSoundsNeverRepeatAnIndexAndTheFirstIsNeverZero) {
  ZombieParts parts = Zombie15m();
  Zombie& zombie = *parts.zombie;
  // Coin 2 plays a sound; index draws equal to the last one are drawn again.
  world.random().Queue({2, 0, 0, 3, 1.25f});
  zombie.TakeDamage(1, false);
  EXPECT_EQ(zombie.lastAudioClip, 3);
  EXPECT_EQ(parts.voice->clip, zombie.zombieDeathSounds[3]);
  EXPECT_FLOAT_EQ(parts.voice->pitch, 1.25f);
  EXPECT_TRUE(parts.voice->isPlaying());

  world.random().Queue({2, 3, 3, 1, 1.2f});
  zombie.TakeDamage(1, false);
  EXPECT_EQ(zombie.lastAudioClip, 1);
  EXPECT_EQ(parts.voice->clip, zombie.zombieDeathSounds[1]);

  // Coin 1: silence, nothing else drawn.
  world.random().Queue({1});
  zombie.TakeDamage(1, false);
  EXPECT_EQ(zombie.lastAudioClip, 1);
  EXPECT_EQ(world.random().Queued(), 0u);
}

TEST_F(ZombieDamageTest, TooFewPainSoundsAreReportedOnceAndSkipped) {
  // Two sounds are too few to choose from, but the damage still counts: three hits of 1 leave 97.
  ZombieParts parts = Zombie15m([](Zombie& z) { z.zombieDeathSounds.resize(2); });
  log::LogCapture capture;
  for (int i = 0; i < 3; ++i) {
    world.random().Queue({2});
    parts.zombie->TakeDamage(1, false);
  }
  ASSERT_EQ(capture.lines().size(), 1u);
  EXPECT_NE(capture.lines()[0].text.find("Zombie.zombieDeathSounds"), std::string::npos);
  EXPECT_EQ(parts.zombie->health, 97);
  EXPECT_FALSE(parts.voice->isPlaying());
}

// The threshold is inclusive at half health: 50 damage leaves 50 and starts the run, 49 leaves 51
// and does not. A zombie already marked angry keeps its walk even after losing 60.
TEST_F(ZombieDamageTest, AWalkerHurtToItsThresholdStartsRunning) {
  struct Case {
    float gaitDraw;  // 0.25 walks, 0.75 runs with a walking chance of 0.5
    bool angry;
    int damage;
    int speed;
  };
  for (const Case& c : {Case{0.25f, false, 50, 2}, Case{0.25f, false, 49, 1},
                        Case{0.75f, false, 50, 2}, Case{0.25f, true, 60, 1}}) {
    world.random().Queue({0, 1.0f, c.gaitDraw, 1.0f});
    Zombie& zombie =
        *arena.Spawn({0, 0, 0}, 180, {.author = [&](Zombie& z) { z.angry = c.angry; }}).zombie;
    zombie.TakeDamage(c.damage, false);
    EXPECT_EQ(zombie.speed, c.speed) << "damage " << c.damage << " angry " << c.angry;
    // The animator is checked only where the hit itself changed the gait; a zombie that drew a run
    // was at speed 2 beforehand.
    if (c.gaitDraw < 0.5f && c.speed == 2) {
      EXPECT_EQ(zombie.zombieAnimator->GetInteger("Speed"), 2);
    }
    EXPECT_TRUE(zombie.inSight);
  }
}

TEST_F(ZombieDamageTest, AKillingHitNeverStuns) {
  Zombie& zombie = *Zombie15m().zombie;
  zombie.TakeDamage(100, true);
  EXPECT_TRUE(zombie.dead);
  EXPECT_FALSE(zombie.stunned);
  EXPECT_FALSE(zombie.zombieAnimator->IsTriggerSet("Stun"));
  // Hitting a corpse changes nothing, so health stays at 0 instead of going negative.
  zombie.TakeDamage(50, true);
  EXPECT_EQ(zombie.health, 0);
}

TEST_F(ZombieDamageTest, StunRestartsOnlyWhenAllowed) {
  for (bool canReStun : {true, false}) {
    Zombie& zombie = *Zombie15m([&](Zombie& z) { z.canReStun = canReStun; }).zombie;
    world.random().Queue({1, 2});  // no pain sound; hit reaction 2
    zombie.TakeDamage(10, true);
    EXPECT_TRUE(zombie.stunned);
    EXPECT_EQ(zombie.zombieAnimator->GetInteger("HitReaction"), 2);
    EXPECT_TRUE(zombie.zombieAnimator->IsTriggerSet("Stun"));
    // Cleared by hand so that the later check sees only what the second hit did.
    zombie.zombieAnimator->ResetTrigger("Stun");
    world.StepSeconds(1);
    world.random().Queue({1, 1});
    zombie.TakeDamage(10, true);
    EXPECT_EQ(zombie.zombieAnimator->IsTriggerSet("Stun"), canReStun);
    // The first stagger would end 1.335 s after it began; a restarted one lasts 1.335 s more.
    world.StepSeconds(0.5);
    EXPECT_EQ(zombie.stunned, canReStun) << "canReStun " << canReStun;
    world.StepSeconds(0.9);
    EXPECT_FALSE(zombie.stunned);
    world.scene().Remove(zombie.object());
    world.Step();
  }
}

TEST_F(ZombieDamageTest, DeathTurnsTheZombieIntoARagdollThatFreezesOnceSettled) {
  ZombieParts parts = Zombie15m([](Zombie& z) { z.enableOnDeath = true; });
  SceneObject& blood = world.Create("Blood");
  blood.SetActive(false);
  // Assigned after the spawn but before the hit, since it is at death that the object is switched
  // on.
  parts.zombie->enableObject = &blood;
  world.Step();
  Zombie& zombie = *parts.zombie;
  zombie.TakeDamage(150, false);

  ASSERT_TRUE(zombie.dead);
  EXPECT_EQ(parts.modelMesh->materials[1], zombie.eyeDeathMaterial);
  EXPECT_TRUE(blood.activeSelf());
  // As a trigger the body collider no longer blocks anything, while the limb colliders become
  // solid and take over the contact with the ground.
  EXPECT_TRUE(zombie.zombieCollider->isTrigger);
  EXPECT_FALSE(parts.animator->enabled);
  EXPECT_FALSE(zombie.shootDetectorCollider->enabled);
  EXPECT_FALSE(parts.agent->enabled);
  for (std::size_t i = 0; i < zombie.ragdollRbs.size(); ++i) {
    EXPECT_FALSE(parts.limb(i)->isKinematic);
    EXPECT_TRUE(parts.limbCollider(i)->enabled);
    EXPECT_FALSE(parts.limbCollider(i)->isTrigger);
  }
  // The limbs may be pushed at once, as the shot that killed it does.
  parts.limb(0)->AddForce({0, 0, 30}, ForceMode::Impulse);

  // Still falling freely just before 2 s, even when limb 0 is already slow.
  world.StepSeconds(1.9);
  EXPECT_FALSE(parts.limb(0)->isKinematic);
  // Kept moving, it stays a ragdoll past 2 s.
  for (int frame = 0; frame < 30; ++frame) {
    // Setting the speed anew before each of the 30 steps, about 0.5 s, keeps limb 0 from settling
    // and carries the test to 2.4 s after death.
    parts.limb(0)->SetVelocity({0, 0, 1});
    world.Step();
  }
  EXPECT_FALSE(parts.limb(0)->isKinematic);
  world.StepSeconds(2);
  for (std::size_t i = 0; i < zombie.ragdollRbs.size(); ++i) {
    EXPECT_TRUE(parts.limb(i)->isKinematic);
    EXPECT_FALSE(parts.limbCollider(i)->enabled);
  }

  const Ref<SceneObject> corpse = &zombie.object();
  // The corpse goes 7 s after death. The earlier waits add up to 4.4 s, so 2.5 s more reaches 6.9
  // s, and the next 0.2 s crosses the limit.
  world.StepSeconds(7 - 1.9 - 0.5 - 2 - 0.1);
  EXPECT_TRUE(corpse);
  world.StepSeconds(0.2);
  EXPECT_FALSE(corpse);
}

// Both managers exist and carry their tags before the zombie dies. Die and a further hit after the
// first death must not count again. The fixed manager never had a wave to count, so its total
// drops from 0 to -1.
TEST_F(ZombieDamageTest, EveryDeathIsReportedOnceToEachWaveManager) {
  SceneObject& fixed = world.Create("Waves");
  fixed.SetTag("ZombieSpawnerManager");
  auto& fixedManager = fixed.AddComponent<ZombieSpawnerManager>();
  SceneObject& adaptive = world.Create("Rooms");
  adaptive.SetTag("AdaptiveZombieSpawnerManager");
  auto& adaptiveManager = adaptive.AddComponent<AdaptiveZombieSpawnerManager>();
  auto& killed = world.Create("Killed").AddComponent<Text>();
  adaptiveManager.zombieKillCountText = &killed;

  Zombie& zombie = *Zombie15m().zombie;
  zombie.TakeDamage(100, false);
  zombie.Die();
  zombie.TakeDamage(100, false);
  EXPECT_EQ(fixedManager.zombiesKilled, 1);
  EXPECT_EQ(fixedManager.totalZombieCount, -1);
  EXPECT_EQ(adaptiveManager.zombiesKilled, 1);
  EXPECT_EQ(killed.text, "ZOMBIES KILLED: 1");
}

}  // namespace
}  // namespace rw
