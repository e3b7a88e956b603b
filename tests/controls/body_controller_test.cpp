/*
 * Drives a first-person body through running, braking, jumping, climbing and looking, and checks
 * its speed, drag and contact with the ground. Each test starts with the body already settled on
 * the fixture's floor, sets input on the controller and steps the world; one step is one frame and
 * one physics tick of 0.02 s. Input stays in force until a test clears it, so what is set before a
 * step decides what that step does.
 */
#include <algorithm>

#include "body_fixture.h"

namespace rw::testing {
namespace {

using BodyControllerTest = BodyTest;

TEST_F(BodyControllerTest, StandsOnTheFloorWithTheGroundNormalUp) {
  EXPECT_TRUE(controller.Grounded());
  EXPECT_FLOAT_EQ(controller.SlopeMultiplier(), 1);
}

TEST_F(BodyControllerTest, GroundSlopeOfFortyFiveDegreesHalvesThePush) {
  SceneObject& ramp = world.Create("Ramp");
  ramp.transform.localPosition = {50, 10, 0};
  ramp.transform.localRotation = Euler(0, 0, 45);
  ramp.AddComponent<BoxCollider>().size = {10, 1, 10};
  const Vector3 normal = ramp.transform.up();
  // Half the ramp's thickness, 0.5, leads to its top face; the capsule's radius of 0.5 and a gap
  // of 0.005 lead on to the centre of its lower sphere.
  const Vector3 lowerSphere = ramp.transform.position() + normal * (0.5f + 0.505f);
  // The body's centre lies half the height less the radius, 1 - 0.5 = 0.5, above that sphere's
  // centre.
  player.transform.SetPosition(lowerSphere + Vector3(0, 0.5f, 0));
  world.Step();
  ASSERT_TRUE(controller.Grounded());
  EXPECT_NEAR(controller.SlopeMultiplier(), 0.5f, 1e-3f);
}

TEST_F(BodyControllerTest, RunsUpToTheTargetSpeedAndNoFaster) {
  controller.RunAxis = {0, 1};
  float fastest = 0;
  for (int i = 0; i < 150; ++i) {
    world.Step();
    // The peak is kept, not the final speed, so a brief overshoot would show too.
    fastest = std::max(fastest, HorizontalSpeed());
  }
  // Each push adds at most target speed / mass; none comes once the target is reached.
  EXPECT_GT(fastest, 7.0f);
  // For the 10 kg body the bound is 8 + 0.8 = 8.8.
  EXPECT_LT(fastest, 8 + 8 / body.mass);
  EXPECT_GT(player.transform.position().z, 5);
}

TEST_F(BodyControllerTest, NoPushAtOrAboveTheTargetSpeedOnlyDrag) {
  controller.RunAxis = {0, 1};
  // Above the forward target of 8, so the stick is held but must add nothing.
  body.SetVelocity({0, 0, 9});
  world.Step();
  // Drag 5 for one 0.02 s step: v / (1 + 0.1); friction may take a little more.
  EXPECT_LE(body.velocity().z, 9 / 1.1f + 1e-3f);
  EXPECT_FLOAT_EQ(body.drag, 5);
}

TEST_F(BodyControllerTest, DragFollowsTheSignedStickInput) {
  // One positive axis is enough for the running drag of 5: {0.3, -1} gets it through its x.
  // Straight back or left brakes with 7, just like a released stick.
  const struct {
    Vector2 input;
    float drag;
  } cases[] = {{{0, 1}, 5}, {{1, 0}, 5}, {{0.3f, -1}, 5}, {{0, -1}, 7}, {{-1, 0}, 7}, {{0, 0}, 7}};
  for (const auto& c : cases) {
    controller.RunAxis = c.input;
    world.Step();
    EXPECT_FLOAT_EQ(body.drag, c.drag) << c.input.x << "," << c.input.y;
  }
}

TEST_F(BodyControllerTest, ReleasedStickBrakesAndSleepsKeepingTheTargetSpeed) {
  controller.RunAxis = {0, -1};
  world.Step(30);
  ASSERT_GT(HorizontalSpeed(), 1);
  controller.RunAxis = {0, 0};
  world.Step();
  EXPECT_FLOAT_EQ(body.drag, 7);
  world.Step(60);
  EXPECT_LT(body.speed(), 1);
  EXPECT_TRUE(body.IsSleeping());
  // 4 is the target left from running backwards; letting go of the stick does not reset it.
  EXPECT_FLOAT_EQ(controller.movementSettings.CurrentTargetSpeed, 4);
}

TEST_F(BodyControllerTest, JumpLiftsTheBodyUntilItLandsAgain) {
  controller.JumpAxis = true;
  world.Step();  // the frame tick latches the request
  controller.JumpAxis = false;
  world.Step();  // the physics tick jumps
  EXPECT_TRUE(controller.Jumping());
  EXPECT_FLOAT_EQ(body.drag, 0);
  // The jump gives 30 / 10 kg = 3 upwards.
  EXPECT_NEAR(body.velocity().y, 30 / body.mass, 0.2f);

  // Without this flag, a jump that ended before the body ever rose would pass as a landing.
  bool leftTheGround = false;
  for (int i = 0; i < 200 && controller.Jumping(); ++i) {
    world.Step();
    leftTheGround = leftTheGround || !controller.Grounded();
  }
  EXPECT_TRUE(leftTheGround);
  EXPECT_FALSE(controller.Jumping());
  EXPECT_TRUE(controller.Grounded());
}

TEST_F(BodyControllerTest, JumpRequestWhileAirborneIsDropped) {
  // The capsule reaches 1 below its centre, so its foot starts 3 above the floor.
  player.transform.SetPosition({0, 4, 0});
  world.Step();
  ASSERT_FALSE(controller.Grounded());
  controller.JumpAxis = true;
  world.Step();  // latched
  controller.JumpAxis = false;
  world.Step();  // consumed in the air
  for (int i = 0; i < 100 && !controller.Grounded(); ++i) world.Step();
  ASSERT_TRUE(controller.Grounded());
  // A request kept through the fall would jump now that the body is grounded.
  world.Step(3);
  EXPECT_FALSE(controller.Jumping());
  EXPECT_LT(body.velocity().y, 0.5f);
  // The centre of a standing body is at 1, so this leaves no room for a jump.
  EXPECT_LT(player.transform.position().y, 1.1f);
}

TEST_F(BodyControllerTest, LadderTurnsGravityOffAndAnyStickInputClimbs) {
  // The volume begins at z = 3 - 0.5 = 2.5, so the capsule of radius 0.5 touches it once its
  // centre reaches about z = 2.
  Volume("Ladder", {0, 2, 3}, {3, 4, 1});
  controller.RunAxis = {0, 1};
  for (int i = 0; i < 100 && !controller.onLadder; ++i) world.Step();
  ASSERT_TRUE(controller.onLadder);
  EXPECT_FALSE(body.useGravity);

  controller.RunAxis = {-1, 0};  // any direction climbs
  const float startY = player.transform.position().y;
  for (int i = 0; i < 50 && controller.Grounded(); ++i) world.Step();
  ASSERT_FALSE(controller.Grounded());
  EXPECT_GT(body.velocity().y, 0.1f);
  // Off the ground with air control off: no more climbing pushes, no gravity, no drag.
  const float coasting = body.velocity().y;
  world.Step(10);
  EXPECT_NEAR(body.velocity().y, coasting, 1e-3f);
  // Ten steps of 0.02 s at the coasting speed, less a tenth for tolerance.
  EXPECT_GT(player.transform.position().y, startY + 10 * 0.02f * coasting * 0.9f);
}

TEST_F(BodyControllerTest, LeavingTheLadderTurnsGravityBackOn) {
  Volume("Ladder", {0, 2, 3}, {3, 4, 1});
  controller.RunAxis = {0, 1};
  for (int i = 0; i < 100 && !controller.onLadder; ++i) world.Step();
  ASSERT_TRUE(controller.onLadder);
  // Released first, so the body is not driven back towards the ladder.
  controller.RunAxis = {0, 0};
  player.transform.SetPosition({0, 1, -3});
  world.Step(2);
  EXPECT_FALSE(controller.onLadder);
  EXPECT_TRUE(body.useGravity);
}

TEST_F(BodyControllerTest, StickInputPushesAlongTheBodyAndCamera) {
  player.transform.localRotation = Euler(0, 90, 0);  // facing +x
  // The heading was set on the transform directly, not by look input, so mouse look is set up
  // again from it.
  controller.mouseLook.Init(player.transform, camera.transform);
  controller.RunAxis = {0, 1};
  world.Step(20);
  EXPECT_GT(body.velocity().x, 2);
  EXPECT_NEAR(body.velocity().z, 0, 0.05f);
}

TEST_F(BodyControllerTest, LookTurnsTheMomentumWithTheViewOnTheGround) {
  controller.RunAxis = {0, 1};
  world.Step(40);
  controller.RunAxis = {0, 0};
  const float speed = HorizontalSpeed();
  controller.mouseLook.XSensitivity = 1;
  controller.mouseLook.lookAxis = {90, 0};
  // One step turns the view by the whole 90 degrees at sensitivity 1; the axis is then cleared so
  // that it turns no further.
  world.Step();
  controller.mouseLook.lookAxis = {0, 0};
  EXPECT_NEAR(player.transform.eulerAngles().y, 90, 1e-3f);
  // The released stick brakes with drag 7, which leaves 1 / (1 + 7 * 0.02) = 1 / 1.14 of the speed
  // after one step; 0.8 allows for further loss.
  EXPECT_GT(body.velocity().x, 0.8f * speed / 1.14f);
  EXPECT_NEAR(body.velocity().z, 0, 0.1f);
}

TEST_F(BodyControllerTest, PausedGameDoesNotTurnTheView) {
  controller.mouseLook.lookAxis = {100, 100};
  world.scene().time().timeScale = 0;
  world.Step(3);
  // The quaternion is written w first, so this is the identity: no turn at all.
  EXPECT_FLOAT_EQ(Angle(player.transform.localRotation, Quaternion(1, 0, 0, 0)), 0);
  EXPECT_FLOAT_EQ(Angle(camera.transform.localRotation, Quaternion(1, 0, 0, 0)), 0);
}

TEST_F(BodyControllerTest, RunningOverACrestTheBodyKeepsToTheSlopeBelow) {
  // A plateau whose top is y = 2 for z < 0, and a ramp falling away from its edge at 20°.
  SceneObject& plateau = world.Create("Plateau");
  plateau.transform.localPosition = {0, 1, -5};
  plateau.AddComponent<BoxCollider>().size = {20, 2, 10};
  SceneObject& ramp = world.Create("Ramp");
  ramp.transform.localRotation = Euler(20, 0, 0);
  // (0, 0.1, -4) is the middle of the ramp's upper edge in its own space, half its thickness up
  // and half its length back. Taking away the rotated offset puts that edge on the plateau's edge
  // at (0, 2, 0).
  ramp.transform.localPosition =
      Vector3(0, 2, 0) - ramp.transform.localRotation * Vector3(0, 0.1f, -4);
  ramp.AddComponent<BoxCollider>().size = {20, 0.2f, 8};
  player.transform.SetPosition({0, 3, -8});
  world.Step(20);
  ASSERT_TRUE(controller.Grounded());
  controller.RunAxis = {0, 1};
  int airborne = 0;
  for (int tick = 0; tick < 200 && player.transform.position().z < 4; ++tick) {
    world.Step();
    // Counted only once the centre is a capsule radius past the edge.
    if (player.transform.position().z > 0.5f && !controller.Grounded()) ++airborne;
  }
  // Left to fly, the body clears the ramp for 27 ticks before it lands on it.
  EXPECT_LE(airborne, 15);
}

}  // namespace
}  // namespace rw::testing
