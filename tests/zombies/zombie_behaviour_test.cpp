/*
 * Drives zombies through set-up, sight, distance checks, attacks, stuns, turning and wandering,
 * and reads the outcome from their public fields. A typical test places the player, queues the
 * random draws, spawns a zombie and then advances the world by frames or seconds. That order
 * matters because set-up runs inside the spawn, so a draw, wave number or model list supplied
 * afterwards comes too late for it. The sight and reach limits are tried once exactly on the limit
 * and once 0.01 past it. The tests of attack timing fix the playback rate at 1, which makes their
 * delays whole seconds.
 */
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "menus/game_manager.h"
#include "platform/log.h"
#include "support/zombie_arena.h"
#include "zombies/detection_bands.h"

namespace rw {
namespace {

using testing::World;
using testing::ZombieArena;
using testing::ZombieOptions;
using testing::ZombieParts;

// u that makes the playback rate exactly 1 in wave 1: u - 0.033 + 1/33 = 1.
constexpr float kUnitRate = 1.0f + 0.033f - 1.0f / 33.0f;

// GoogleTest builds a new fixture for each test, so zombies, player health and queued draws do not
// carry over between tests.
class ZombieBehaviourTest : public ::testing::Test {
 protected:
  /// Queues the set-up draws: model index, scale factor, gait draw and rate draw.
  void QueueSetUp(float gait = 0.25f, float rate = kUnitRate) {
    // Set-up takes the values in this order, so they cannot be swapped. With a walking chance of
    // 0.5 the default gait draw of 0.25 gives a walker.
    world.random().Queue({0, 1.0f, gait, rate});
  }

  // Spawned without a navigation agent, so the distances a test lays out stay as placed. The
  // author callback runs before set-up, which lets it empty a list that set-up reads or mark the
  // player as already noticed.
  ZombieParts StillZombie(Vector3 position, float yaw = 0,
                          std::function<void(Zombie&)> author = {}) {
    return arena.Spawn(position, yaw, ZombieOptions{.withAgent = false, .author = author});
  }

  // Must stay declared before arena, which is built on it: members are constructed in this order
  // and destroyed in reverse.
  World world;
  ZombieArena arena{world};
};

// The expected rate is draw - 0.033 + wave / 33. In wave 10 a draw of 0.75 gives 0.75 - 0.033 +
// 0.303 = 1.020, against 0.7473 in wave 1. Health rises from 100 to 145 over the same nine waves,
// 5 for each.
TEST_F(ZombieBehaviourTest, WaveNumberScalesHealthAndPlaybackRate) {
  struct Case {
    int wave;
    float rateDraw;
    int health;
    float rate;
  };
  for (const Case& c : {Case{1, 0.75f, 100, 0.7473f}, Case{1, 1.25f, 100, 1.2473f},
                        Case{10, 0.75f, 145, 1.0200f}, Case{10, 1.25f, 145, 1.5200f}}) {
    // Has to precede the spawn, because health and rate are already settled when StillZombie
    // returns.
    GameManager::wave = c.wave;
    QueueSetUp(0.25f, c.rateDraw);
    ZombieParts parts = StillZombie({0, 0, 5});
    EXPECT_EQ(parts.zombie->health, c.health) << "wave " << c.wave;
    EXPECT_NEAR(parts.zombie->animatorSpeed, c.rate, 1e-3f) << "wave " << c.wave;
    EXPECT_FLOAT_EQ(parts.animator->speed, parts.zombie->animatorSpeed);
    // Wind-up and recovery are the inverse of the playback rate, so they keep pace with the
    // animation: a rate of 1.25 would give 0.8 s for each.
    EXPECT_FLOAT_EQ(parts.zombie->attackTime, 1 / parts.zombie->animatorSpeed);
    EXPECT_FLOAT_EQ(parts.zombie->attackDelayTime, 1 / parts.zombie->animatorSpeed);
  }
}

// Speed 1 is a walk and 2 a run. A draw walks only if 0 < draw < chance, so with a chance of 1 the
// end values 0 and 1 still run, and with 0.5 a draw of 0.49 walks while 0.5 runs.
TEST_F(ZombieBehaviourTest, GaitDrawWalksOnlyStrictlyInsideTheWalkingChance) {
  struct Case {
    float draw;
    float walkChance;
    int speed;
  };
  for (const Case& c : {Case{0, 1, 2}, Case{0.001f, 1, 1}, Case{0.999f, 1, 1}, Case{1, 1, 2},
                        Case{0.5f, 0.5f, 2}, Case{0.49f, 0.5f, 1}, Case{0.51f, 0.5f, 2}}) {
    QueueSetUp(c.draw);
    ZombieParts parts =
        StillZombie({0, 0, 5}, 0, [&](Zombie& z) { z.speedProbability = {c.walkChance}; });
    EXPECT_EQ(parts.zombie->speed, c.speed) << "draw " << c.draw << " chance " << c.walkChance;
  }
}

TEST_F(ZombieBehaviourTest, SetUpPicksAModelAndMakesTheVoicePositional) {
  // Only the model index and the scale factor are fixed; the gait and rate draws are left open
  // because no expectation below depends on them.
  world.random().Queue({1, 1.1f});
  ZombieParts parts = StillZombie({0, 0, 5});
  ASSERT_TRUE(parts.zombie->zombieModel);
  EXPECT_EQ(parts.zombie->zombieModel->name, "ModelB");
  EXPECT_TRUE(parts.zombie->zombieModel->activeSelf());
  EXPECT_FALSE(parts.zombie->zombieModels[0]->activeSelf());
  EXPECT_EQ(parts.modelMesh, parts.zombie->zombieModel->GetComponent<SkinnedMeshRenderer>());
  EXPECT_FLOAT_EQ(parts.zombie->transform().localScale.x, 1.1f);
  EXPECT_EQ(parts.zombie->player.get(), &arena.playerObject->transform);
  EXPECT_EQ(parts.zombie->playerScript.get(), arena.player);
  EXPECT_EQ(parts.voice->spatialBlend, 1);
  EXPECT_FLOAT_EQ(parts.voice->volume, 0.2f);
  EXPECT_EQ(parts.voice->minDistance, 2);
  EXPECT_EQ(parts.voice->maxDistance, 7);
}

// The angle is measured at the head, between the line to the player and the zombie's forward axis.
// A view angle equal to it must fail, and one 0.01 degrees wider must succeed.
TEST_F(ZombieBehaviourTest, SightNeedsThePlayerStrictlyInsideTheViewCone) {
  arena.PlacePlayer({3, 1, 4});
  for (float margin : {0.0f, 0.01f}) {
    ZombieParts parts = StillZombie({0, 0, 0});
    Zombie& zombie = *parts.zombie;
    const float angle =
        Angle(arena.playerObject->transform.position() - zombie.zombieHead->position(),
              zombie.transform().forward());
    zombie.viewAngle = angle + margin;
    world.Step();
    EXPECT_EQ(zombie.inSight, margin > 0) << "view angle " << zombie.viewAngle;
    // Clears the spot, since the next pass spawns its zombie at the same place.
    world.scene().Remove(zombie.object());
    world.Step();
  }
}

// The player stands straight ahead with nothing between, so only the 10 m limit against a distance
// of about 12 m can keep it unseen.
TEST_F(ZombieBehaviourTest, SightRayStopsAtViewDistance) {
  arena.PlacePlayer({0, 1, 12});
  ZombieParts parts = StillZombie({0, 0, 0}, 0, [](Zombie& z) { z.viewDistance = 10; });
  world.StepSeconds(3);
  EXPECT_FALSE(parts.zombie->inSight);
}

TEST_F(ZombieBehaviourTest, AWallHidesThePlayerUntilTheZombieIsHurt) {
  arena.AddWall({0, 1.5f, 3}, {4, 3, 0.5f});
  arena.PlacePlayer({0, 1, 6});
  ZombieParts parts = StillZombie({0, 0, 0});
  world.StepSeconds(5);
  EXPECT_FALSE(parts.zombie->inSight);
  // Zero damage still counts as being hurt: the player is noticed at once, without a step in
  // between, and health stays at 100.
  parts.zombie->TakeDamage(0, false);
  EXPECT_TRUE(parts.zombie->inSight);
  EXPECT_EQ(parts.zombie->health, 100);
}

TEST_F(ZombieBehaviourTest, NoticingThePlayerSetsTheGaitAndTheChaseNeverEnds) {
  arena.PlacePlayer({0, 1, 8});
  QueueSetUp(0.25f);
  ZombieParts parts = arena.Spawn({0, 0, 0});
  world.Step();
  ASSERT_TRUE(parts.zombie->inSight);
  EXPECT_EQ(parts.animator->GetInteger("Speed"), 1);
  // The destination lies on the walkable mesh, not at the player's own height of 1 m, so it is
  // compared at y = 0 with half a metre of tolerance.
  EXPECT_LT(glm::distance(parts.agent->destination(), Vector3(0, 0, 8)), 0.5f);
  // Far beyond its sight the zombie still heads for the player.
  arena.PlacePlayer({15, 1, -15});
  world.StepSeconds(6);
  EXPECT_TRUE(parts.zombie->inSight);
  EXPECT_LT(glm::distance(parts.agent->destination(), Vector3(15, 0, -15)), 0.5f);
}

// A period comes back only strictly inside a band: over 30 m, 20 to 30, 10 to 20, 3 to 5 and 1 to
// 2. On a band's edge or in a gap the result is empty, which tells the caller to keep the period
// it has. So 4.99 gives 2 s, while 5 and 7 give nothing.
TEST(DetectionBands, OpenBandsRestartTheCheckAndTheGapsKeepIt) {
  struct Case {
    float distance;
    std::optional<float> period;
  };
  const Case cases[] = {{45, 5.5f},     {30.01f, 5.5f}, {30, {}},   {25, 4}, {20, {}},
                        {15, 3.5f},     {10, {}},       {7, {}},    {5, {}}, {4.99f, 2},
                        {3.01f, 2},     {3, {}},        {2.5f, {}}, {2, {}}, {1.99f, 0.75f},
                        {1.01f, 0.75f}, {1, {}},        {0.5f, {}}};
  for (const Case& c : cases) EXPECT_EQ(DetectionPeriod(c.distance), c.period) << c.distance;
}

TEST_F(ZombieBehaviourTest, InABandTheCheckRunsEveryFrameAndInAGapAtItsLastPeriod) {
  arena.PlacePlayer({0, 1, 15});
  // Turned to face away, so the zombie does not see the player and only the distance check is at
  // work.
  ZombieParts parts = StillZombie({0, 0, 0}, 180);
  Zombie& zombie = *parts.zombie;
  // 10 < d < 20: restarted with delay 0 at every run, so it measures every frame.
  for (int frame = 0; frame < 5; ++frame) {
    world.Step();
    // The player moves after each step, so the step of frame 2 must measure 15 - 0.2 = 14.8 m. A
    // check that waited out its 3.5 s would still hold the first value.
    EXPECT_NEAR(zombie.distanceToPlayer,
                glm::distance(Vector3(0, 1, 15.0f - 0.1f * frame), zombie.transform().position()),
                1e-4f);
    arena.PlacePlayer({0, 1, 15.0f - 0.1f * (frame + 1)});
  }
  // Into the gap at 7 m: one more run, then the 3.5 s period of the last restart.
  arena.PlacePlayer({0, 1, 7});
  world.Step();
  const float measured = zombie.distanceToPlayer;
  // Moving to 8 m stays within the gap and only makes the next measurement recognisable: the value
  // must hold after 3.4 s and have changed by 3.6 s.
  arena.PlacePlayer({0, 1, 8});
  world.StepSeconds(3.4);
  EXPECT_EQ(zombie.distanceToPlayer, measured);
  world.StepSeconds(0.2);
  EXPECT_NE(zombie.distanceToPlayer, measured);
}

TEST_F(ZombieBehaviourTest, ReachIsStrict) {
  arena.PlacePlayer({0, 1, 1});
  for (float margin : {0.0f, 0.01f}) {
    ZombieParts parts = StillZombie({0, 0, 0}, 0, [](Zombie& z) { z.inSight = true; });
    // Taken between the two transforms, height included: the player at (0, 1, 1) is about 1.414 m
    // away, not 1 m.
    const float distance = glm::distance(arena.playerObject->transform.position(),
                                         parts.zombie->transform().position());
    parts.zombie->attackDistance = distance + margin;
    world.Step();
    EXPECT_EQ(parts.zombie->attacking, margin > 0) << "reach " << parts.zombie->attackDistance;
    world.scene().Remove(parts.zombie->object());
    world.Step();
  }
}

class AttackTest : public ZombieBehaviourTest {
 protected:
  /// A zombie at the origin facing +z that has noticed the player standing 0.5 m ahead
  /// and strikes with unit playback rate: wind-up 1 s, recovery 1 s.
  Zombie& StrikingZombie() {
    arena.PlacePlayer({0, 1, 0.5f});
    // Queued before the spawn so that the rate is 1. With a random rate the wind-up would differ
    // from 1 s and the timings in these tests would not hold.
    QueueSetUp();
    Zombie& zombie = *StillZombie({0, 0, 0}, 0, [](Zombie& z) { z.inSight = true; }).zombie;
    world.Step();
    EXPECT_TRUE(zombie.attacking);
    return zombie;
  }
};

// Counted from the start of the attack, the hit is due at 1 s and the next attack at 2 s, with its
// own hit at 3 s. Each moment is bracketed by a look 0.05 s before and after: health is 100 at
// 0.95 s, 75 at 1.05 s and 50 at 3.05 s.
TEST_F(AttackTest, TheHitLandsHalfwayAndTheNextAttackStartsWhenThisOneEnds) {
  Zombie& zombie = StrikingZombie();
  EXPECT_TRUE(zombie.zombieAnimator->IsTriggerSet("Attack"));
  // The trigger stays set until it is cleared, so clearing it here means that finding it set again
  // proves a second attack.
  zombie.zombieAnimator->ResetTrigger("Attack");
  world.StepSeconds(0.95);
  EXPECT_EQ(arena.player->health, 100);
  world.StepSeconds(0.1);
  EXPECT_EQ(arena.player->health, 75);
  world.StepSeconds(0.9);
  EXPECT_TRUE(zombie.attacking);
  EXPECT_FALSE(zombie.zombieAnimator->IsTriggerSet("Attack")) << "a second attack began early";
  world.StepSeconds(0.1);
  EXPECT_TRUE(zombie.zombieAnimator->IsTriggerSet("Attack"));
  world.StepSeconds(0.9);
  EXPECT_EQ(arena.player->health, 75);
  world.StepSeconds(0.1);
  EXPECT_EQ(arena.player->health, 50);
}

TEST_F(AttackTest, BackingOutDuringTheWindUpAvoidsTheHitButGoingBehindDoesNot) {
  Zombie& zombie = StrikingZombie();
  arena.PlacePlayer({0, 1, 3});
  world.StepSeconds(1.1);
  EXPECT_EQ(arena.player->health, 100);
  // Brings the time to 2.1 s, past the 1 s recovery. With the player out of reach no new attack
  // follows.
  world.StepSeconds(1);
  ASSERT_FALSE(zombie.attacking);

  arena.PlacePlayer({0, 1, 0.5f});
  world.StepSeconds(0.75);
  ASSERT_TRUE(zombie.attacking);
  // Both 0.5 m ahead and 0.5 m behind are about 1.118 m away, so only the direction changes.
  // Distance is checked again at the hit, the attack angle is not.
  arena.PlacePlayer({0, 1, -0.5f});
  // Long enough for one hit however late the attack began: a start at 0.75 s lands at 1.75 s,
  // within the 1.85 s that pass, and a second hit would need at least 3 s.
  world.StepSeconds(1.1);
  EXPECT_EQ(arena.player->health, 75);
}

// The stun outlasts the 1 s wind-up, so the moment of the hit passes while the zombie is still
// staggering.
TEST_F(AttackTest, AStunDuringTheWindUpCancelsTheHit) {
  Zombie& zombie = StrikingZombie();
  zombie.TakeDamage(0, true);
  world.StepSeconds(1.1);
  EXPECT_TRUE(zombie.stunned);
  EXPECT_EQ(arena.player->health, 100);
}

TEST(ZombieReach, IsMeasuredAgainStrictlyAtTheHitMoment) {
  for (float margin : {0.0f, 0.01f}) {
    // A world for each margin starts the player at full health again, so 75 or 100 reflects this
    // pass alone.
    World world;
    ZombieArena arena{world};
    arena.PlacePlayer({0, 1, 0.5f});
    world.random().Queue({0, 1.0f, 0.25f, kUnitRate});
    Zombie& zombie = *arena
                          .Spawn({0, 0, 0}, 0,
                                 ZombieOptions{.withAgent = false,
                                               .author = [](Zombie& z) { z.inSight = true; }})
                          .zombie;
    world.Step();
    ASSERT_TRUE(zombie.attacking);
    // Backed off during the wind-up to exactly the reach, or just inside it.
    arena.PlacePlayer({0, 1, 0.8f});
    // The reach is changed only once the attack is under way, so it affects the check at the hit
    // and not the one that started the attack. The player at 0.8 m is about 1.281 m away.
    zombie.attackDistance =
        glm::distance(arena.playerObject->transform.position(), zombie.transform().position()) +
        margin;
    world.StepSeconds(1.1);
    EXPECT_EQ(arena.player->health, margin > 0 ? 75 : 100) << "margin " << margin;
  }
}

TEST_F(ZombieBehaviourTest, AStunnedZombieStartsNoAttackUntilTheStunIsOver) {
  arena.PlacePlayer({0, 1, 0.5f});
  QueueSetUp();
  Zombie& zombie = *StillZombie({0, 0, 0}, 0, [](Zombie& z) { z.inSight = true; }).zombie;
  zombie.TakeDamage(0, true);
  bool attacked = false;
  while (zombie.stunned) {
    world.Step();
    // Also covers the step in which the stun ends: even then no attack may have begun, and it
    // follows within the next two steps.
    attacked |= zombie.attacking;
  }
  EXPECT_FALSE(attacked);
  world.Step(2);
  EXPECT_TRUE(zombie.attacking) << "the stun over, it strikes";
}

// The fraction turned per step is ten times the frame time: 1/6 at 60 frames a second and 0.5 at
// 0.05 s. The player stands directly behind, outside the attack angle, so the zombie turns instead
// of striking.
TEST(ZombieTurn, EachChaseStepTurnsTenTimesTheFrameTimeOfTheWayRound) {
  for (float frameTime : {1.0f / 60.0f, 0.05f}) {
    World world(frameTime);
    ZombieArena arena{world};
    arena.PlacePlayer({0, 1, -0.5f});
    world.random().Queue({0, 1.0f, 0.25f, kUnitRate});
    Zombie& zombie = *arena
                          .Spawn({0, 0, 0}, 0,
                                 ZombieOptions{.withAgent = false,
                                               .author = [](Zombie& z) { z.inSight = true; }})
                          .zombie;
    const Quaternion before = zombie.transform().rotation();
    const Quaternion facing = LookRotation({0, 0, -1}, kUp);
    world.Step();
    ASSERT_FALSE(zombie.attacking);
    const Vector3 expected = Lerp(before, facing, frameTime * 10) * kForward;
    EXPECT_LT(Angle(zombie.transform().forward(), expected), 0.01f) << "frame " << frameTime;
  }
}

TEST_F(ZombieBehaviourTest, OutOfAttackAngleTheZombieTurnsTowardThePlayer) {
  arena.PlacePlayer({0, 1, -0.5f});
  Zombie& zombie = *StillZombie({0, 0, 0}, 0, [](Zombie& z) { z.inSight = true; }).zombie;
  const float before = Angle(Vector3(0, 0, -1), zombie.transform().forward());
  world.Step();
  EXPECT_FALSE(zombie.attacking);
  EXPECT_LT(Angle(Vector3(0, 0, -1), zombie.transform().forward()), before);
}

TEST_F(ZombieBehaviourTest, WanderingKeepsItsDestinationWhenSamplingFindsNothing) {
  arena.PlacePlayer({0, 1, -15});
  // Toward +x, 3 m: a point on the mesh within a radius of 3 m.
  world.random().Queue({0, 1, 0.25f, kUnitRate, 1, 0, 0, 3});
  ZombieParts parts = arena.Spawn({10, 0, 0}, 180);
  EXPECT_LT(glm::distance(parts.agent->destination(), Vector3(13, 0, 0)), 0.5f);
  // A new destination straight up, 3 m above the mesh, searched within 0 m: nothing.
  world.random().Queue({0, 1, 0, 0});
  // A failed search must leave the agent's earlier destination in place.
  parts.zombie->FindNewDestination();
  EXPECT_LT(glm::distance(parts.agent->destination(), Vector3(13, 0, 0)), 0.5f);
}

TEST_F(ZombieBehaviourTest, WanderingIdlesOnArrivalOnlyUntilThePlayerIsNoticed) {
  arena.PlacePlayer({0, 1, -19});
  // Set-up, a wander target on the spot (so it has arrived), an idle of 2.25 s, then a
  // target 3 m away.
  world.random().Queue({0, 1, 0.25f, kUnitRate, 0, 0, 0, 1, 2.25f, 1, 0, 0, 3});
  // The thirteen draws are used up in order: four for set-up, four for the first target, one for
  // the idle time and four for the second target. One draw more or less in the code would shift
  // all that follow.
  ZombieParts parts = arena.Spawn({0, 0, 15});
  EXPECT_EQ(parts.animator->GetInteger("Speed"), 0);
  world.StepSeconds(2.2);
  EXPECT_EQ(parts.animator->GetInteger("Speed"), 0);
  world.StepSeconds(0.1);
  EXPECT_EQ(parts.animator->GetInteger("Speed"), 1) << "off to a new destination";

  // Once it has noticed the player, arriving never idles it.
  parts.zombie->Angry();
  // Its own position as destination makes it arrive at once, which would start an idle if it were
  // still wandering.
  parts.agent->SetDestination(parts.zombie->transform().position());
  world.StepSeconds(1);
  EXPECT_EQ(parts.animator->GetInteger("Speed"), 2);
}

// Capture starts before the spawn because both reports are made during set-up, models first. The
// gait then stays at 1, and the zombie can still be killed without a model.
TEST_F(ZombieBehaviourTest, EmptyModelAndGaitListsAreReportedAndSkipped) {
  log::LogCapture capture;
  ZombieParts parts = StillZombie({0, 0, 5}, 0, [](Zombie& z) {
    z.zombieModels.clear();
    z.speedProbability.clear();
  });
  EXPECT_FALSE(parts.zombie->zombieModel);
  EXPECT_EQ(parts.zombie->speed, 1);
  ASSERT_EQ(capture.lines().size(), 2u);
  EXPECT_NE(capture.lines()[0].text.find("Zombie.zombieModels"), std::string::npos);
  EXPECT_NE(capture.lines()[1].text.find("Zombie.speedProbability"), std::string::npos);
  parts.zombie->TakeDamage(200, false);
  EXPECT_TRUE(parts.zombie->dead);
}

TEST_F(ZombieBehaviourTest, RootMotionSetsTheAgentSpeed) {
  ZombieParts parts = arena.Spawn({0, 0, 5});
  world.Step();
  // The agent's speed is the distance moved divided by the frame time: 0.05 m in 1/60 s is 3 m/s.
  // With root motion off, the later 0.1 m must not raise it to 6.
  parts.zombie->OnRootMotion(RootMotion{.deltaPosition = {0, 0, 0.05f}});
  EXPECT_NEAR(parts.agent->speed, 0.05f * 60, 1e-3f);
  parts.zombie->useRootMotion = false;
  parts.zombie->OnRootMotion(RootMotion{.deltaPosition = {0, 0, 0.1f}});
  EXPECT_NEAR(parts.agent->speed, 0.05f * 60, 1e-3f);
}

}  // namespace
}  // namespace rw
