/*
 * Checks the small pieces of weapon feedback one at a time: where the crosshair parts settle, how
 * far drag or mouse movement tilts the weapon, and how fast a bullet trail flies. The formulas are
 * called as plain functions with literal inputs, while the crosshair and the trail are components
 * that need a stepped world to move.
 */
#include <gtest/gtest.h>

#include "support/world.h"
#include "weapons/bullet_trail.h"
#include "weapons/crosshair_distance.h"
#include "weapons/sway_angles.h"

namespace rw {
namespace {

using testing::World;

TEST(CrosshairTest, SettlesAtFifteenThirtySixtyWithNoSpread) {
  EXPECT_FLOAT_EQ(CrosshairTarget(0, MovementAccuracyMultiplier({0, 0}, false)), 15);
  EXPECT_FLOAT_EQ(CrosshairTarget(0, MovementAccuracyMultiplier({0, 1}, false)), 30);
  // A sideways axis of only 0.3 gives the same 30 as a full 1 forward, so here the target depends
  // on moving at all and not on how far the stick is pushed.
  EXPECT_FLOAT_EQ(CrosshairTarget(0, MovementAccuracyMultiplier({0.3f, 0}, false)), 30);
  EXPECT_FLOAT_EQ(CrosshairTarget(0, MovementAccuracyMultiplier({0, 1}, true)), 60);
  // The run flag alone gives 60, even with the axis at rest.
  EXPECT_FLOAT_EQ(CrosshairTarget(0, MovementAccuracyMultiplier({0, 0}, true)), 60);
  EXPECT_FLOAT_EQ(CrosshairTarget(0.1f, 0.75f), 115);
}

TEST(CrosshairTest, PartsSitLeftRightTopBottom) {
  World world;
  auto& crosshair = world.CreateWith<CrosshairDistance>("Crosshair");
  // The order of this list is the contract: the component places parts by index, so index 0 goes
  // left, 1 right, 2 up and 3 down.
  for (const char* name : {"Left", "Right", "Top", "Bottom"}) {
    crosshair.crosshairParts.push_back(&world.Create(name, &crosshair.object()).transform);
  }
  crosshair.crosshairDistance = 12;
  world.Step();
  EXPECT_EQ(crosshair.crosshairParts[0]->localPosition, Vector3(-12, 0, 0));
  EXPECT_EQ(crosshair.crosshairParts[1]->localPosition, Vector3(12, 0, 0));
  EXPECT_EQ(crosshair.crosshairParts[2]->localPosition, Vector3(0, 12, 0));
  EXPECT_EQ(crosshair.crosshairParts[3]->localPosition, Vector3(0, -12, 0));
}

TEST(CrosshairTest, MissingPartsAreSkipped) {
  World world;
  auto& crosshair = world.CreateWith<CrosshairDistance>("Crosshair");
  crosshair.crosshairParts.push_back(nullptr);
  crosshair.crosshairDistance = 3;
  world.Step();  // two missing and two never authored: nothing to move, nothing breaks
  SUCCEED();
}

struct TouchSwayCase {
  Vector2 drag;
  float pitch, yaw;
};

TEST(SwayAnglesTest, TouchDragBeyondFiveUnitsSwaysAgainstIt) {
  // The limit is strict, so a drag of exactly 5 gives no sway while 6 gives the full 5 degrees.
  // Horizontal drag turns yaw with the opposite sign; vertical drag turns pitch with the same
  // sign.
  const TouchSwayCase cases[] = {
      {{6, 0}, 0, -5}, {{5, 0}, 0, 0},   {{-6, 0}, 0, 5},
      {{0, 6}, 5, 0},  {{0, -6}, -5, 0}, {{0, -5}, 0, 0},
  };
  for (const auto& c : cases) {
    const SwayAngles angles = TouchSwayAngles(c.drag, 5);
    EXPECT_FLOAT_EQ(angles.pitch, c.pitch) << c.drag.x << "," << c.drag.y;
    EXPECT_FLOAT_EQ(angles.yaw, c.yaw) << c.drag.x << "," << c.drag.y;
  }
}

TEST(SwayAnglesTest, MouseSwaysTwiceTheAxesWithinTheBound) {
  // Yaw is -2 * 3 = -6, inside the bound of 10. Pitch is 2 * -8 = -16, which the clamp cuts to
  // -10.
  const SwayAngles angles = ClampSway(MouseSwayAngles(3, -8), 10);
  EXPECT_FLOAT_EQ(angles.yaw, -6);
  EXPECT_FLOAT_EQ(angles.pitch, -10);
}

TEST(BulletTrailTest, FliesAHundredMetresPerSecondAlongItsForward) {
  World world(0.02f);
  auto& trail = world.CreateWith<BulletTrail>("Trail");
  trail.transform().SetRotation(Euler(0, 90, 0));
  // Fifty steps of 0.02 s make one second, and the 90 degree yaw turns the forward to +x, so all
  // 100 units appear on x.
  world.Step(50);
  EXPECT_NEAR(trail.transform().position().x, 100, 1e-3);
  EXPECT_NEAR(trail.transform().position().z, 0, 1e-3);
}

}  // namespace
}  // namespace rw
