/*
 * These tests take solid geometry through a mesh build, hand the mesh to a navigation system in a
 * small scene, and step frames to watch agents walk on it. Most agent tests share a fixture that
 * owns the world and its navigation system; they set a mesh, place an agent, give it a destination
 * and compare its transform and remaining distance after some frames. A destination is taken at
 * once, but its path is searched during a step, so the order of those calls matters. The build
 * tests check the mesh by sampling points near expected ground, and by looking for the offending
 * setting, vertex or box in the error text.
 */
#include "platform/navigation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/log.h"
#include "platform/schema.h"
#include "support/world.h"

namespace rw {
namespace {

using testing::World;

constexpr Quaternion kNoRotation{1, 0, 0, 0};
constexpr float kFloorHalf = 15.0f;  // the floor spans x and z in [-15, 15], top at y = 0

NavGeometry Floor() {
  NavGeometry geometry;
  // A box is given by its centre and full size: one metre thick and centred at y = -0.5, its top
  // lies at y = 0, and a width of 2 * 15 = 30 reaches from -15 to 15.
  geometry.AddBox({0, -0.5f, 0}, kNoRotation, {2 * kFloorHalf, 1, 2 * kFloorHalf});
  return geometry;
}

// The floor with a wall across it along x from -8 to 8 at z = 0, too high to climb.
NavGeometry FloorWithWall() {
  NavGeometry geometry = Floor();
  // Centred at 1.5 with a height of 3, the wall stands on the floor, and its depth of 1 fills z
  // from -0.5 to 0.5. The floor continues 7 m past each end, which leaves a way round.
  geometry.AddBox({0, 1.5f, 0}, kNoRotation, {16, 3, 1});
  return geometry;
}

// A failed build is recorded as a test failure but yields an empty mesh, because the fatal ASSERT
// macros cannot be used in a function that returns a value. The test then runs on and may report
// further failures that follow from the first.
NavMesh BuildOrFail(const NavGeometry& geometry, const NavMeshSettings& settings = {}) {
  NavMeshBuild build = NavMeshBuild::From(geometry, settings);
  EXPECT_EQ(build.error, "");
  return build.mesh ? std::move(*build.mesh) : NavMesh();
}

class NavigationTest : public ::testing::Test {
 protected:
  void UseMesh(const NavGeometry& geometry) { navigation.SetNavMesh(BuildOrFail(geometry)); }

  NavMeshAgent& AgentAt(Vector3 position, std::string name = "zombie") {
    SceneObject& object = world.Create(std::move(name));
    // The position is set before the component is added, so the agent starts at its intended place
    // rather than at the origin.
    object.transform.SetPosition(position);
    return object.AddComponent<NavMeshAgent>();
  }

  /// Steps frames until the agent is within `distance` of its goal or `seconds` pass.
  void WalkUntilNear(NavMeshAgent& agent, float distance, float seconds) {
    // A second counts as 60 steps, so a limit of 10 allows 600 frames. Running out of time is not
    // reported here; callers must check afterwards where the agent ended up.
    for (int frame = 0; frame < seconds * 60; ++frame) {
      world.Step();
      // While a search is pending the remaining distance is just the straight line, which could
      // look short across a wall, so it is not trusted until the path is there.
      if (!agent.pathPending() && agent.remainingDistance() < distance) return;
    }
  }

  World world;
  // This must stay declared after the world: members are initialised in order of declaration, and
  // the initialiser already uses the world's scene.
  Navigation& navigation = world.scene().AddSystem<Navigation>(world.scene());
};

TEST_F(NavigationTest, AgentRoutesAroundAWallAndArrives) {
  UseMesh(FloorWithWall());
  NavMeshAgent& agent = AgentAt({0, 0, -5});
  const Vector3 goal{0, 0, 5};
  ASSERT_TRUE(agent.SetDestination(goal));
  // One step is enough to find this path. Its length must exceed two legs from z = -5 and z = 5 to
  // a wall end, 2 * hypot(8, 5), about 18.9 m; the straight-line estimate of 10 m would fail.
  world.Step();
  // Around either end of the wall, never through it.
  EXPECT_GT(agent.remainingDistance(), 2 * std::hypot(8.0f, 5.0f));

  float widest = 0;
  float walked = 0;
  Vector3 last = agent.transform().position();
  // At most 30 seconds of frames, ending early once less than a metre is left, so an agent that
  // gets stuck fails the checks below instead of hanging the test.
  for (int frame = 0; frame < 30 * 60 && agent.remainingDistance() >= 1.0f; ++frame) {
    world.Step();
    const Vector3 now = agent.transform().position();
    walked += glm::distance(last, now);
    last = now;
    widest = std::max(widest, std::abs(now.x));
    // The wall's faces are at z = -0.5 and 0.5, so between its ends the agent's centre has to stay
    // beyond them in every frame.
    if (std::abs(now.x) < 8.0f) {
      EXPECT_GT(std::abs(now.z), 0.5f) << "inside the wall at frame " << frame;
    }
  }
  EXPECT_LT(agent.remainingDistance(), 1.0f);
  EXPECT_LT(glm::distance(agent.transform().position(), goal), 1.0f);
  // Passing an end of the wall takes the agent beyond |x| = 8 at some point.
  EXPECT_GT(widest, 8.0f);
  // The distance is summed frame by frame. The shortest way round is about 18.9 m and the loop may
  // stop a metre early, so 14 leaves slack and still rules out the straight 10 m.
  EXPECT_GT(walked, 10.0f + 4.0f);
}

TEST_F(NavigationTest, RemainingDistanceIsTheStraightLineWhileThePathIsSearched) {
  UseMesh(Floor());
  NavMeshAgent& agent = AgentAt({-5, 0, 0});
  // Without a destination the remaining distance is zero, not some large or invalid value, so a
  // caller needs hasDestination to tell idle from arrived.
  EXPECT_EQ(agent.remainingDistance(), 0.0f);
  ASSERT_TRUE(agent.SetDestination({5, 0, 0}));
  // SetDestination has only queued the search; the next step runs it.
  EXPECT_TRUE(agent.pathPending());
  EXPECT_NEAR(agent.remainingDistance(), 10.0f, 0.05f);
  world.Step();
  EXPECT_FALSE(agent.pathPending());
  // The tolerance is wider than before the step, which leaves room for movement made in the same
  // frame.
  EXPECT_NEAR(agent.remainingDistance(), 10.0f, 0.2f);
}

TEST_F(NavigationTest, SamplingFindsOnlyPointsWithinTheRadius) {
  UseMesh(Floor());
  // The mesh keeps the agent radius (0.5 m, rounded up to whole voxels) from the floor's
  // edge at x = 15, and lies up to a voxel height above the floor.
  struct Case {
    Vector3 point;
    float radius;
    int areaMask;
    bool hit;
    // Compared only when a hit is expected; the rows that miss leave it at 0.
    float distance;
  };
  // The edge rows follow from the inset: the mesh ends near x = 14.4, so a point at x = 16 is
  // about 1.6 m away, which a radius of 2 reaches and one of 1.4 does not. An empty mask, a
  // negative radius and a NaN radius must all miss.
  const Case cases[] = {
      {{2, 0.5f, 3}, 1.0f, 1, true, 0.5f},  // straight above the surface
      {{2, 0.5f, 3}, 0.4f, 1, false, 0},    // the surface is beyond the radius
      {{16, 0, 0}, 2.0f, 1, true, 1.6f},    // beside the mesh's edge
      {{16, 0, 0}, 1.4f, 1, false, 0},
      {{2, 0.5f, 3}, 1.0f, 0, false, 0},  // no area in the mask
      {{2, 0.5f, 3}, 1.0f, kAllNavAreas, true, 0.5f},
      {{2, 0.5f, 3}, -1.0f, 1, false, 0},
      {{2, 0.5f, 3}, std::numeric_limits<float>::quiet_NaN(), 1, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "point " << c.point.x << "," << c.point.y << ","
                                      << c.point.z << " radius " << c.radius);
    const NavMeshHit hit = navigation.SamplePosition(c.point, c.radius, c.areaMask);
    EXPECT_EQ(hit.hit, c.hit);
    if (c.hit) {
      EXPECT_NEAR(hit.distance, c.distance, 0.1f);
      // The reported distance has to agree with the reported position, not just lie near the
      // expected figure.
      EXPECT_NEAR(glm::distance(hit.position, c.point), hit.distance, 1e-4f);
      EXPECT_LE(hit.distance, c.radius);
      EXPECT_NEAR(hit.position.y, 0.0f, 0.05f);
    } else {
      // On a miss the position is the queried point unchanged, so callers must look at the hit
      // flag before using it.
      EXPECT_EQ(hit.position, c.point);
    }
  }
}

TEST_F(NavigationTest, SamplingWithoutAMeshFindsNothing) {
  EXPECT_FALSE(navigation.SamplePosition({0, 0, 0}, 100.0f, kAllNavAreas).hit);
  // Building from empty geometry is not an error: it gives an empty mesh, which must answer
  // queries just like having no mesh at all.
  navigation.SetNavMesh(BuildOrFail(NavGeometry{}));
  EXPECT_TRUE(navigation.navMesh().empty());
  EXPECT_FALSE(navigation.SamplePosition({0, 0, 0}, 100.0f, kAllNavAreas).hit);
}

TEST_F(NavigationTest, DisabledAgentDoesNotMoveAndForgetsItsDestination) {
  UseMesh(Floor());
  NavMeshAgent& agent = AgentAt({-5, 0, 0});
  ASSERT_TRUE(agent.SetDestination({5, 0, 0}));
  // Ten frames get the agent moving first, so disabling it has to end real motion and not just
  // keep it at rest.
  world.Step(10);
  agent.enabled = false;
  const Vector3 stopped = agent.transform().position();
  world.Step(60);
  EXPECT_EQ(agent.transform().position(), stopped);
  EXPECT_FALSE(agent.isOnNavMesh());
  EXPECT_EQ(agent.remainingDistance(), 0.0f);
  // A disabled agent refuses new destinations, so one meant for later has to be set after enabling
  // it.
  EXPECT_FALSE(agent.SetDestination({5, 0, 0}));

  // Enabling puts the agent back on the mesh without a step in between, but the old destination is
  // gone and it stays where it stopped.
  agent.enabled = true;
  EXPECT_TRUE(agent.isOnNavMesh());
  EXPECT_FALSE(agent.hasDestination());
  world.Step(30);
  EXPECT_NEAR(glm::distance(agent.transform().position(), stopped), 0.0f, 0.01f);
}

TEST_F(NavigationTest, AgentIsSnappedToTheMeshAndTurnsTowardItsWay) {
  UseMesh(Floor());
  // The agent starts 1.5 m above the floor and is still placed on the mesh; its height is then
  // expected to drop to the surface.
  NavMeshAgent& agent = AgentAt({0, 1.5f, 0});
  ASSERT_TRUE(agent.isOnNavMesh());
  ASSERT_TRUE(agent.SetDestination({8, 0, 0}));
  world.Step(60);
  const Transform& transform = agent.transform();
  EXPECT_NEAR(transform.position().y, 0.0f, 0.05f);
  EXPECT_GT(transform.position().x, 1.0f);
  // A dot product above 0.99 means facing within about 8 degrees of the direction of travel, along
  // positive x.
  EXPECT_GT(glm::dot(transform.forward(), kRight), 0.99f);
  EXPECT_GT(agent.velocity().x, 1.0f);
}

TEST_F(NavigationTest, StoppedAgentKeepsItsDestinationAndGoesOnWhenReleased) {
  UseMesh(Floor());
  NavMeshAgent& agent = AgentAt({-5, 0, 0});
  ASSERT_TRUE(agent.SetDestination({5, 0, 0}));
  // Stopping differs from disabling: the destination and the remaining 10 m are kept, and clearing
  // the flag is enough to set off again.
  agent.isStopped = true;
  world.Step(60);
  EXPECT_NEAR(agent.transform().position().x, -5.0f, 0.01f);
  EXPECT_NEAR(agent.remainingDistance(), 10.0f, 0.1f);
  agent.isStopped = false;
  WalkUntilNear(agent, 0.1f, 10);
  EXPECT_NEAR(agent.transform().position().x, 5.0f, 0.2f);
}

TEST_F(NavigationTest, ZeroSpeedHoldsTheAgentAndBadValuesCountAsZero) {
  UseMesh(Floor());
  // Zero, negative, NaN and infinite speeds must all hold the agent still for half a second, even
  // though its destination is accepted.
  for (float speed : {0.0f, -2.0f, std::numeric_limits<float>::quiet_NaN(),
                      std::numeric_limits<float>::infinity()}) {
    NavMeshAgent& agent = AgentAt({-5, 0, 0});
    agent.speed = speed;
    ASSERT_TRUE(agent.SetDestination({5, 0, 0}));
    world.Step(30);
    EXPECT_NEAR(agent.transform().position().x, -5.0f, 0.01f) << "speed " << speed;
    // The agent is removed and a step is run before the next speed is tried, so that the next
    // agent does not start on top of it and get pushed aside.
    world.scene().Remove(agent.object());
    world.Step();
  }
}

TEST_F(NavigationTest, AgentBrakesAtItsStoppingDistance) {
  UseMesh(Floor());
  NavMeshAgent& agent = AgentAt({-5, 0, 0});
  agent.stoppingDistance = 2.0f;
  // The high acceleration keeps the braking short, so the resting point shows the stopping
  // distance rather than a long slowdown.
  agent.acceleration = 100.0f;
  ASSERT_TRUE(agent.SetDestination({5, 0, 0}));
  world.Step(8 * 60);
  // The agent has to come within 2 m but may overshoot by less than half a metre, so both bounds
  // are needed: the upper one catches stopping early, the lower one ignoring the setting.
  EXPECT_GT(agent.remainingDistance(), 1.5f);
  EXPECT_LE(agent.remainingDistance(), 2.0f);
}

TEST_F(NavigationTest, WarpMovesTheAgentAndKeepsItsDestination) {
  UseMesh(Floor());
  NavMeshAgent& agent = AgentAt({-5, 0, 0});
  ASSERT_TRUE(agent.SetDestination({5, 0, 0}));
  // The target lies a metre above the floor; a warp lands on the mesh beneath it, so x is kept and
  // y ends near 0.
  ASSERT_TRUE(agent.Warp({4, 1, 0}));
  EXPECT_NEAR(agent.transform().position().x, 4.0f, 0.01f);
  EXPECT_NEAR(agent.transform().position().y, 0.0f, 0.05f);
  WalkUntilNear(agent, 0.1f, 5);
  EXPECT_NEAR(agent.transform().position().x, 5.0f, 0.2f);

  const Vector3 before = agent.transform().position();
  // No mesh lies near this point, since the floor ends at 15. The warp reports failure and leaves
  // the transform exactly as it was.
  EXPECT_FALSE(agent.Warp({100, 0, 100}));
  EXPECT_EQ(agent.transform().position(), before);
}

TEST_F(NavigationTest, WarpOfAnAgentThatBrakesShortOfItsDestinationKeepsIt) {
  UseMesh(Floor());
  NavMeshAgent& agent = AgentAt({-5, 0, 0});
  agent.stoppingDistance = 0.5f;
  ASSERT_TRUE(agent.SetDestination({5, 0, 0}));
  world.Step();
  ASSERT_TRUE(agent.Warp({0, 0, 3}));
  EXPECT_TRUE(agent.hasDestination());
  // The limit of 0.6 has to exceed the stopping distance of 0.5, or the agent could rest just
  // outside it and use up the whole time.
  WalkUntilNear(agent, 0.6f, 5);
  EXPECT_NEAR(agent.transform().position().x, 5.0f, 0.7f);
}

TEST_F(NavigationTest, PositionSetFromOutsideIsWhereTheAgentCarriesOnFrom) {
  UseMesh(Floor());
  NavMeshAgent& agent = AgentAt({-5, 0, 0});
  ASSERT_TRUE(agent.SetDestination({5, 0, 0}));
  world.Step(5);
  // The transform is written directly, past the agent. The next step must take this as the new
  // starting point; carrying on from the agent's former place would put it back near x = -5.
  agent.transform().SetPosition({3, 0, 6});
  world.Step();
  EXPECT_LT(glm::distance(agent.transform().position(), Vector3{3, 0, 6}), 0.2f);
  WalkUntilNear(agent, 0.1f, 10);
  EXPECT_NEAR(glm::distance(agent.transform().position(), Vector3{5, 0, 0}), 0.0f, 0.2f);
}

TEST_F(NavigationTest, UnreachableDestinationEndsWhereThePathStops) {
  NavGeometry geometry = Floor();
  // The block fills x from 4 to 8, z from -2 to 2 and y from 0 to 2, so the goal below is on its
  // top face.
  geometry.AddBox({6, 1, 0}, kNoRotation, {4, 2, 4});  // a block too high to climb onto
  UseMesh(geometry);
  NavMeshAgent& agent = AgentAt({-6, 0, 0});
  // The call succeeds although no way leads up there; being accepted does not mean being
  // reachable.
  ASSERT_TRUE(agent.SetDestination({6, 2, 0}));
  WalkUntilNear(agent, 1.0f, 10);
  // Arrived, as far as it can: on the ground beside the block, close to the goal.
  EXPECT_LT(agent.remainingDistance(), 1.0f);
  const Vector3 at = agent.transform().position();
  EXPECT_NEAR(at.y, 0.0f, 0.05f);
  EXPECT_TRUE(at.x < 4.0f || std::abs(at.z) > 2.0f) << at.x << "," << at.z;
  // The remaining distance runs to the end of the path, not to the goal. Standing beside the block
  // at x = 3.4, the agent is hypot(2.6, 2), about 3.3 m, from the goal, hence the limit of 4.
  EXPECT_LT(glm::distance(at, Vector3{6, 2, 0}), 4.0f);
}

TEST_F(NavigationTest, DestinationFarFromTheMeshIsRefused) {
  UseMesh(Floor());
  NavMeshAgent& agent = AgentAt({-5, 0, 0});
  ASSERT_TRUE(agent.SetDestination({5, 0, 0}));
  // A refused destination, whether too far from the mesh or not finite, leaves the earlier one in
  // force.
  EXPECT_FALSE(agent.SetDestination({50, 0, 50}));
  EXPECT_FALSE(agent.SetDestination({std::numeric_limits<float>::infinity(), 0, 0}));
  EXPECT_NEAR(agent.destination().x, 5.0f, 0.01f);
}

TEST_F(NavigationTest, DestinationFollowedAsItCreepsAlongEndsAtItsLastPlace) {
  UseMesh(FloorWithWall());
  NavMeshAgent& agent = AgentAt({0, 0, -5});
  Vector3 target{-4, 0, 5};
  // The chased point moves a little each frame, crossing behind the wall.
  for (int frame = 0; frame < 20 * 60; ++frame) {
    // Moving 0.02 m a frame, the target covers its 8 m in about 400 frames and then rests for the
    // remaining 800, time enough to catch up. The destination is set again every frame even after
    // it stops changing.
    if (target.x < 4) target.x += 0.02f;
    agent.SetDestination(target);
    world.Step();
  }
  EXPECT_LT(glm::distance(agent.transform().position(), target), 0.3f);
}

// Walls across a 100 m floor from alternate sides, and posts between them, so the way
// from one end to the other winds through many polygons.
NavGeometry Switchbacks() {
  NavGeometry geometry;
  geometry.AddBox({0, -0.5f, 0}, kNoRotation, {100, 1, 100});
  for (int i = 0; i < 16; ++i) {
    // Each wall is 90 m long on a floor of 100. Centred at -5 it spans -50 to 40 and leaves a gap
    // at the right; centred at 5 it leaves the gap at the left.
    const float side = i % 2 == 0 ? -5.0f : 5.0f;
    // Walls stand every 6 m from z = -45 to 45, so z = -48 and z = 48 lie outside the first and
    // last of them.
    const float z = -45.0f + 6.0f * i;
    geometry.AddBox({side, 1.5f, z}, kNoRotation, {90, 3, 1});
    for (float x = -40; x <= 40; x += 8) {
      // The posts stand midway between walls and are shifted by 4 m in odd rows. The last row, at
      // z = 48, is odd, which keeps x = 0 free for the goals used below.
      geometry.AddBox({x + (i % 2) * 4.0f, 1.5f, z + 3.0f}, kNoRotation, {0.6f, 3, 0.6f});
    }
  }
  return geometry;
}

TEST_F(NavigationTest, CreepingDestinationDoesNotHoldUpALongPathSearch) {
  UseMesh(Switchbacks());
  NavMeshAgent& agent = AgentAt({0, 0, -48});
  Vector3 target{0, 0, 48};
  int searching = 0;
  for (int frame = 0; frame < 60; ++frame) {
    // The goal drifts only 0.6 m in all, but it differs in every frame. If each change restarted
    // the search, a path this long might not be found while the goal moves.
    target.x += 0.01f;
    ASSERT_TRUE(agent.SetDestination(target));
    world.Step();
    if (agent.pathPending()) ++searching;
  }
  // Fewer than a quarter of the 60 frames may end with the search still pending.
  EXPECT_LT(searching, 15);
  // The way winds back and forth: far longer than the 96 m straight line, even where the
  // path held so far stops short of the goal.
  EXPECT_GT(agent.remainingDistance(), 200.0f);
}

TEST_F(NavigationTest, PathTooLongToHoldAtOnceIsWalkedToItsEnd) {
  UseMesh(Switchbacks());
  NavMeshAgent& agent = AgentAt({0, 0, -48});
  // The gaps alternate, so the route crosses the floor about 15 times at some 80 m each, roughly
  // 1200 m. At 20 m/s that takes about a minute, well within the 200 seconds allowed.
  agent.speed = 20.0f;
  agent.acceleration = 200.0f;
  const Vector3 goal{0, 0, 48};
  ASSERT_TRUE(agent.SetDestination(goal));
  WalkUntilNear(agent, 0.5f, 200);
  EXPECT_LT(glm::distance(agent.transform().position(), goal), 0.5f);
}

TEST_F(NavigationTest, CrowdedAgentsKeepApart) {
  UseMesh(Floor());
  std::vector<NavMeshAgent*> agents;
  for (int i = 0; i < 12; ++i) {
    // Four columns and three rows, one metre apart, from (-10, -10) to (-7, -8), all sent to the
    // same point.
    agents.push_back(&AgentAt({-10.0f + (i % 4), 0, -10.0f + (i / 4)}));
    agents.back()->SetDestination({5, 0, 5});
  }
  world.Step(12 * 60);
  float closest = INFINITY;
  for (std::size_t i = 0; i < agents.size(); ++i) {
    // Starting at i + 1 visits each pair once and never measures an agent against itself, which
    // would give 0.
    for (std::size_t j = i + 1; j < agents.size(); ++j) {
      closest = std::min(closest, glm::distance(agents[i]->transform().position(),
                                                agents[j]->transform().position()));
    }
    // Twelve agents cannot all stand on one point, so each only has to end within 3 m of it.
    EXPECT_LT(glm::distance(agents[i]->transform().position(), Vector3{5, 0, 5}), 3.0f);
  }
  // Two radii of 0.5 m apart, give or take what the collision pass leaves over.
  EXPECT_GT(closest, 0.8f);
}

TEST_F(NavigationTest, AgentsWaitingBeforeTheMeshIsBuiltArePlacedWhenItArrives) {
  NavMeshAgent& agent = AgentAt({-5, 0.5f, 0});
  EXPECT_FALSE(agent.isOnNavMesh());
  // Without a mesh a destination is refused rather than remembered, so it has to be set again once
  // the agent is placed.
  EXPECT_FALSE(agent.SetDestination({5, 0, 0}));
  world.Step();
  UseMesh(Floor());
  // Setting the mesh places the waiting agent immediately, with no step in between.
  EXPECT_TRUE(agent.isOnNavMesh());
  ASSERT_TRUE(agent.SetDestination({5, 0, 0}));
  UseMesh(FloorWithWall());  // a rebuilt mesh keeps agents and destinations
  EXPECT_TRUE(agent.isOnNavMesh());
  EXPECT_TRUE(agent.hasDestination());
  WalkUntilNear(agent, 0.1f, 10);
  EXPECT_NEAR(agent.transform().position().x, 5.0f, 0.2f);
}

TEST(NavigationCrowdTest, AFullCrowdLetsAWaitingAgentInOnceAPlaceIsFree) {
  World world;
  Navigation& navigation =
      world.scene().AddSystem<Navigation>(world.scene(), CrowdSettings{.maxAgents = 2});
  navigation.SetNavMesh(BuildOrFail(Floor()));
  log::LogCapture log;
  SceneObject& first = world.Create("first");
  first.AddComponent<NavMeshAgent>();
  world.Create("second").AddComponent<NavMeshAgent>();
  SceneObject& third = world.Create("third");
  third.transform.SetPosition({3, 0, 3});
  NavMeshAgent& waiting = third.AddComponent<NavMeshAgent>();
  EXPECT_FALSE(waiting.isOnNavMesh());
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_NE(log.lines()[0].text.find("'third'"), std::string::npos);

  world.scene().Remove(first);
  // Removing an object frees its place, and the waiting agent gets it within the next steps
  // without being added again.
  world.Step(2);
  EXPECT_TRUE(waiting.isOnNavMesh());
  EXPECT_EQ(navigation.placedAgentCount(), 2);
}

TEST(NavigationSceneTest, InstallFindsTheSceneSystemOrAddsIt) {
  World world;
  Navigation& added = Navigation::Install(world.scene());
  // A second install must return the system already there; another one would split agents and mesh
  // between two.
  EXPECT_EQ(&Navigation::Install(world.scene()), &added);
  EXPECT_EQ(Navigation::Of(world.scene()), &added);
}

TEST(NavigationSceneTest, AgentInASceneWithoutNavigationStaysPut) {
  World world;
  log::LogCapture log;
  NavMeshAgent& agent = world.CreateWith<NavMeshAgent>("lost");
  EXPECT_FALSE(agent.SetDestination({1, 0, 0}));
  EXPECT_FALSE(agent.Warp({1, 0, 0}));
  world.Step(10);
  EXPECT_EQ(agent.transform().position(), Vector3(0, 0, 0));
  // Two refused calls and ten frames give one line in total, so a missing system does not flood
  // the log.
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_NE(log.lines()[0].text.find("'lost'"), std::string::npos);
}

TEST(NavMeshBuildTest, MeshTrianglesArePlacedByTheirTransform) {
  // A unit square, plus a triangle pointing past the vertices that is left out.
  const std::vector<Vector3> square = {
      {-0.5f, 0, -0.5f}, {-0.5f, 0, 0.5f}, {0.5f, 0, 0.5f}, {0.5f, 0, -0.5f}};
  // The last triangle names vertex 7 of a list of four. It is dropped while the two valid ones are
  // kept, hence a count of 2.
  const std::vector<std::uint32_t> indices = {0, 1, 2, 0, 2, 3, 0, 2, 7};
  NavGeometry placed;
  // The matrix scales first and then moves: x = -0.5 becomes -10 and then 0, x = 0.5 becomes 20,
  // and z spans -10 to 10. The other order would multiply the offset by 20 as well.
  const Matrix4 toWorld =
      glm::scale(glm::translate(Matrix4(1), Vector3{10, 0, 0}), Vector3{20, 1, 20});
  placed.AddMesh(square, indices, toWorld);
  EXPECT_EQ(placed.triangleCount(), 2u);
  World world;
  Navigation& navigation = world.scene().AddSystem<Navigation>(world.scene());
  navigation.SetNavMesh(BuildOrFail(placed));
  EXPECT_TRUE(navigation.SamplePosition({18, 0, 8}, 0.2f, kAllNavAreas).hit);
  EXPECT_FALSE(navigation.SamplePosition({-1, 0, 0}, 0.5f, kAllNavAreas).hit);
}

TEST(NavMeshBuildTest, BoxesAreSolidSoOnlyTheirTopsAreWalkable) {
  World world;
  Navigation& navigation = world.scene().AddSystem<Navigation>(world.scene());
  // The turned box takes another path than the aligned one. Its corner reaches 6 + 3 * sqrt(2),
  // about 10.24, so the ground sampled at x = 11 is still clear of it.
  for (float turn : {0.0f, 45.0f}) {
    NavGeometry geometry = Floor();
    // A building tall enough to stand in, were it hollow.
    geometry.AddBox({6, 5, 0}, Euler(0, turn, 0), {6, 10, 6});
    ASSERT_EQ(navigation.BuildNavMesh(geometry, {}), "");
    SCOPED_TRACE(::testing::Message() << "turned " << turn);
    EXPECT_FALSE(navigation.SamplePosition({6, 0, 0}, 0.5f, kAllNavAreas).hit);
    EXPECT_FALSE(navigation.SamplePosition({6, 0, 1.5f}, 0.5f, kAllNavAreas).hit);
    EXPECT_TRUE(navigation.SamplePosition({6, 10, 0}, 0.5f, kAllNavAreas).hit);
    EXPECT_TRUE(navigation.SamplePosition({11, 0, 0}, 0.5f, kAllNavAreas).hit);
  }
}

TEST(NavMeshBuildTest, EitherWindingIsWalkable) {
  NavGeometry up, down;
  up.AddTriangle({-10, 0, -10}, {-10, 0, 10}, {10, 0, 10});
  up.AddTriangle({-10, 0, -10}, {10, 0, 10}, {10, 0, -10});
  // The same two triangles with their last two vertices swapped, so their normals point down
  // instead of up.
  down.AddTriangle({-10, 0, -10}, {10, 0, 10}, {-10, 0, 10});
  down.AddTriangle({-10, 0, -10}, {10, 0, -10}, {10, 0, 10});
  const NavMesh a = BuildOrFail(up);
  const NavMesh b = BuildOrFail(down);
  EXPECT_GT(a.polygonCount(), 0);
  EXPECT_EQ(a.polygonCount(), b.polygonCount());
}

TEST(NavMeshBuildTest, SlopesSteeperThanTheLimitAreNotWalkable) {
  World world;
  Navigation& navigation = world.scene().AddSystem<Navigation>(world.scene());
  NavGeometry geometry;
  // A 30-degree ramp rising along +z from z = 0.
  geometry.AddBox({0, 0, 5}, Euler(-30, 0, 0), {6, 0.2f, 10});
  for (float maxSlope : {45.0f, 20.0f}) {
    navigation.SetNavMesh(BuildOrFail(geometry, NavMeshSettings{.maxSlope = maxSlope}));
    // The box is centred on the ramp's midline, so its surface at z = 5 lies half the thickness
    // above it, measured vertically: 0.1 / cos(30), about 0.115 m.
    const Vector3 onRamp{0, 0.1f / std::cos(glm::radians(30.0f)), 5};
    EXPECT_EQ(navigation.SamplePosition(onRamp, 0.3f, kAllNavAreas).hit, maxSlope > 30)
        << "max slope " << maxSlope;
  }
}

TEST(NavMeshBuildTest, TallAgentsOnAFineGridStillFindGround) {
  World world;
  Navigation& navigation = world.scene().AddSystem<Navigation>(world.scene());
  // 5 m at 0.05 m per voxel asks for 100 voxels of free height above the ground, which the open
  // floor has.
  ASSERT_EQ(navigation.BuildNavMesh(Floor(), {.agentHeight = 5, .voxelSize = 0.05f}), "");
  EXPECT_TRUE(navigation.SamplePosition({0, 0, 0}, 0.5f, kAllNavAreas).hit);
}

TEST(NavMeshBuildTest, FailedRebuildKeepsTheCurrentMesh) {
  World world;
  Navigation& navigation = world.scene().AddSystem<Navigation>(world.scene());
  ASSERT_EQ(navigation.BuildNavMesh(Floor(), {}), "");
  const int polygons = navigation.navMesh().polygonCount();
  EXPECT_GT(polygons, 0);
  // The negative radius makes the build fail; the mesh set before must stay in place and keep
  // answering.
  EXPECT_NE(navigation.BuildNavMesh(Floor(), NavMeshSettings{.agentRadius = -1}), "");
  EXPECT_EQ(navigation.navMesh().polygonCount(), polygons);
  EXPECT_TRUE(navigation.SamplePosition({0, 0, 0}, 0.5f, kAllNavAreas).hit);
}

TEST(NavMeshBuildTest, BuildingTheSameLevelAgainGivesTheSameMeshAndAnotherLevelItsOwn) {
  // A restart builds the same geometry again; the copy must serve like the first build,
  // and nothing of the previous level may leak into a different one.
  World world;
  Navigation& navigation = world.scene().AddSystem<Navigation>(world.scene());
  // The origin lies inside the wall, and the nearest ground is more than the 0.3 m radius away, so
  // a miss means the wall is in the mesh.
  auto wallBlocksPoint = [&] { return !navigation.SamplePosition({0, 0, 0}, 0.3f).hit; };
  ASSERT_EQ(navigation.BuildNavMesh(FloorWithWall(), {}), "");
  const int polygons = navigation.navMesh().polygonCount();
  const int tiles = navigation.navMesh().tileCount();
  EXPECT_TRUE(wallBlocksPoint());

  ASSERT_EQ(navigation.BuildNavMesh(Floor(), {}), "");
  EXPECT_FALSE(wallBlocksPoint());
  // The same geometry with another radius must not be served the earlier mesh, so settings count
  // as much as shape.
  ASSERT_EQ(navigation.BuildNavMesh(Floor(), NavMeshSettings{.agentRadius = 0.3f}), "");
  EXPECT_EQ(navigation.navMesh().settings().agentRadius, 0.3f);

  // The first round returns to the walled level after others were built; the second repeats it
  // directly.
  for (int again = 0; again < 2; ++again) {
    ASSERT_EQ(navigation.BuildNavMesh(FloorWithWall(), {}), "");
    EXPECT_EQ(navigation.navMesh().polygonCount(), polygons);
    EXPECT_EQ(navigation.navMesh().tileCount(), tiles);
    EXPECT_TRUE(wallBlocksPoint());
    EXPECT_TRUE(navigation.SamplePosition({0, 0, 5}, 0.3f).hit);
  }
}

TEST(NavMeshBuildTest, BadSettingsAndGeometryAreNamed) {
  struct Case {
    NavMeshSettings settings;
    const char* named;
  };
  // Most rows change one value and leave the rest at their defaults. A radius of 1e30 over voxels
  // of 0.1 gives the 1e+31 in the message. Tiles are counted in voxels: 30 m of floor at 1e-5 is 3
  // million voxels, or 187500 tiles of 16 along one side, far beyond the limit.
  const Case cases[] = {
      {{.agentRadius = 0}, "'agentRadius'"},
      {{.agentHeight = -1}, "'agentHeight'"},
      {{.stepHeight = std::numeric_limits<float>::quiet_NaN()}, "'stepHeight'"},
      {{.maxSlope = 90}, "'maxSlope'"},
      {{.voxelSize = -0.1f}, "'voxelSize'"},
      {{.tileSize = 8}, "'tileSize'"},
      {{.minRegionArea = -1}, "'minRegionArea'"},
      {{.agentRadius = std::numeric_limits<float>::infinity()}, "'agentRadius'"},
      // Grids whose voxel counts would overflow Recast's integers.
      {{.agentRadius = 1e30f, .voxelSize = 0.1f}, "'agentRadius' needs 1e+31 voxels"},
      {{.stepHeight = 1e30f}, "'stepHeight' needs"},
      {{.voxelSize = 1e-9f}, "'voxelSize' needs"},
      {{.agentRadius = 0.001f, .voxelSize = 1e-5f, .tileSize = 16, .minRegionArea = 0},
       "tiles, more than 16384"},
      {{.agentRadius = 0.0001f, .voxelSize = 1e-6f, .tileSize = 0, .minRegionArea = 0},
       "set a 'tileSize'"},
      {{.agentRadius = 0.1f, .voxelSize = 0.001f, .minRegionArea = 1e30f}, "'minRegionArea' needs"},
  };
  for (const Case& c : cases) {
    const NavMeshBuild build = NavMeshBuild::From(Floor(), c.settings);
    EXPECT_FALSE(build.mesh);
    EXPECT_NE(build.error.find(c.named), std::string::npos) << build.error;
  }

  NavGeometry broken = Floor();
  // One extra index breaks the groups of three; the two added next complete the triangle, so the
  // check can go on to find that vertex 999 does not exist.
  broken.triangles.push_back(0);
  EXPECT_NE(NavMeshBuild::From(broken, {}).error.find("multiple of 3"), std::string::npos);
  broken.triangles.insert(broken.triangles.end(), {1, 999});
  EXPECT_NE(NavMeshBuild::From(broken, {}).error.find("vertex 999"), std::string::npos);
  NavGeometry notFinite = Floor();
  notFinite.vertices[2].y = std::numeric_limits<float>::infinity();
  EXPECT_NE(NavMeshBuild::From(notFinite, {}).error.find("vertex 2"), std::string::npos);
  NavGeometry inverted = Floor();
  // Boxes are numbered from 0 and the floor is the first, so the one with a negative height is box
  // 1.
  inverted.AddBox({0, 0, 0}, kNoRotation, {1, -1, 1});
  EXPECT_NE(NavMeshBuild::From(inverted, {}).error.find("box 1"), std::string::npos);
}

TEST(NavMeshBuildTest, OneTileAndManyTilesCoverTheSameGround) {
  NavGeometry geometry;
  geometry.AddBox({0, -0.5f, 0}, kNoRotation, {60, 1, 60});
  const NavMesh single = BuildOrFail(geometry, NavMeshSettings{.tileSize = 0});
  const NavMesh tiled = BuildOrFail(geometry, NavMeshSettings{.tileSize = 64});
  EXPECT_EQ(single.tileCount(), 1);
  EXPECT_GT(tiled.tileCount(), 4);
  World world;
  Navigation& navigation = world.scene().AddSystem<Navigation>(world.scene());
  navigation.SetNavMesh(BuildOrFail(geometry, NavMeshSettings{.tileSize = 64}));
  SceneObject& object = world.Create("walker");
  object.transform.SetPosition({-25, 0, -25});
  NavMeshAgent& agent = object.AddComponent<NavMeshAgent>();
  ASSERT_TRUE(agent.SetDestination({25, 0, 25}));
  world.Step();
  // The way runs diagonally over many tiles. If they were not joined at their seams, the path
  // could not come out at the straight 70.7 m.
  EXPECT_NEAR(agent.remainingDistance(), std::hypot(50.0f, 50.0f), 0.5f);
}

TEST(NavigationSchemaTest, AgentAndMeshSettingsAreAuthoredByName) {
  ComponentRegistry registry;
  RegisterNavigationComponents(registry);
  const ComponentType* agent = registry.Find("NavMeshAgent");
  // A fatal check, because the pointer is dereferenced right below.
  ASSERT_NE(agent, nullptr);
  std::vector<std::string> names;
  for (const FieldInfo& field : agent->fields) names.push_back(field.name);
  // The comparison covers order as well as names, so adding, renaming or moving a field has to be
  // matched here.
  EXPECT_EQ(names,
            (std::vector<std::string>{"speed", "angularSpeed", "acceleration", "stoppingDistance",
                                      "radius", "height", "updateRotation", "isStopped"}));
  EXPECT_NE(agent->FindMethod("ResetPath"), nullptr);

  const ValueType& settings = ValueTypeOf<NavMeshSettings>();
  EXPECT_EQ(settings.kind, ValueKind::kRecord);
  names.clear();
  for (const FieldInfo& field : settings.fields) names.push_back(field.name);
  EXPECT_EQ(names, (std::vector<std::string>{"agentRadius", "agentHeight", "stepHeight", "maxSlope",
                                             "voxelSize", "tileSize", "minRegionArea"}));
}

}  // namespace
}  // namespace rw
