/*
 * Checks how a movement direction and the run, aiming and healing flags set the target speed,
 * which sprint state Running reports, and how strongly the default curve pushes on slopes. The
 * tests set flags on a MovementSettings, call UpdateDesiredTargetSpeed and read the outcome. That
 * call can leave earlier values standing, so the order of calls matters in the tests that reuse
 * one object.
 */
#include <gtest/gtest.h>

#include "controls/movement_settings.h"

namespace rw {
namespace {

// One row: the stick input and the three flags, then the speed and the Running() result expected
// from them.
struct SpeedCase {
  Vector2 input;
  bool run, aiming, healing;
  float speed;
  bool running;
};

// The base speed is 8 forwards and 4 sideways or backwards. Sprinting doubles it, aiming halves it
// and healing takes 0.3 of it, so healing backwards gives 4 * 0.3 = 1.2.
TEST(MovementSettingsTest, TargetSpeedByDirectionAndModifier) {
  const SpeedCase cases[] = {
      {{0, 1}, false, false, false, 8, false},
      {{0.7f, 0.7f}, false, false, false, 8, false},  // diagonal counts as forward
      {{1, 0}, false, false, false, 4, false},
      {{-1, 0}, false, false, false, 4, false},
      {{0, -1}, false, false, false, 4, false},
      {{-0.5f, -0.5f}, false, false, false, 4, false},
      {{0, 1}, true, false, false, 16, true},
      {{0, -1}, true, false, false, 8, true},  // sprinting backwards
      {{1, 0}, true, false, false, 8, true},
      {{0, 1}, false, true, false, 4, false},
      {{0, -1}, false, true, false, 2, false},
      {{0, 1}, false, false, true, 2.4f, false},
      {{0, -1}, false, false, true, 1.2f, false},
      {{0, 1}, true, true, true, 4, false},  // aiming wins over healing and sprint
      {{0, 1}, true, false, true, 2.4f, false},
  };
  for (const SpeedCase& c : cases) {
    // A new object for each row, since the sprint state would otherwise carry over from the row
    // before.
    MovementSettings settings;
    settings.run = c.run;
    settings.aiming = c.aiming;
    settings.healing = c.healing;
    settings.UpdateDesiredTargetSpeed(c.input);
    EXPECT_FLOAT_EQ(settings.CurrentTargetSpeed, c.speed)
        << c.input.x << "," << c.input.y << " run " << c.run << " aim " << c.aiming << " heal "
        << c.healing;
    EXPECT_EQ(settings.Running(), c.running) << c.input.x << "," << c.input.y;
  }
}

TEST(MovementSettingsTest, AimingOrHealingLeavesTheSprintStateAsItWas) {
  MovementSettings settings;
  settings.run = true;
  settings.UpdateDesiredTargetSpeed({0, 1});
  ASSERT_TRUE(settings.Running());
  settings.aiming = true;
  settings.UpdateDesiredTargetSpeed({0, 1});
  // Half of the plain forward speed of 8, not half of the sprint speed of 16.
  EXPECT_FLOAT_EQ(settings.CurrentTargetSpeed, 4);
  EXPECT_TRUE(settings.Running());
  settings.aiming = false;
  settings.healing = true;
  settings.run = false;
  settings.UpdateDesiredTargetSpeed({0, 1});
  // Still true although run is now off: the healing update does not touch the sprint state.
  EXPECT_TRUE(settings.Running());
}

// Backwards sprinting sets 4 * 2 = 8. The two updates that follow count as no input, the second
// with a squared length of 1e-12, so neither the speed nor the sprint state changes even though
// run is off.
TEST(MovementSettingsTest, ReleasedStickKeepsTheLastTargetSpeed) {
  MovementSettings settings;
  settings.run = true;
  settings.UpdateDesiredTargetSpeed({0, -1});
  settings.run = false;
  settings.UpdateDesiredTargetSpeed({0, 0});
  settings.UpdateDesiredTargetSpeed({1e-6f, 0});  // squared length below 1e-10
  EXPECT_FLOAT_EQ(settings.CurrentTargetSpeed, 8);
  EXPECT_TRUE(settings.Running());
}

TEST(MovementSettingsTest, DefaultSlopeCurveFallsFromFullPushToNone) {
  const MovementSettings settings;
  EXPECT_FLOAT_EQ(settings.SlopeCurveModifier.Evaluate(-90), 1);
  EXPECT_FLOAT_EQ(settings.SlopeCurveModifier.Evaluate(0), 1);
  EXPECT_FLOAT_EQ(settings.SlopeCurveModifier.Evaluate(45), 0.5f);
  // At 30 of 90 degrees t is 1/3, and the smooth fall 1 - 3t² + 2t³ gives about 0.741. A straight
  // line would give 0.667; at 45 degrees both give 0.5, so this is the point that tells them
  // apart.
  EXPECT_NEAR(settings.SlopeCurveModifier.Evaluate(30), 1 - 3.0f / 9 + 2.0f / 27, 1e-5f);
  EXPECT_FLOAT_EQ(settings.SlopeCurveModifier.Evaluate(90), 0);
}

}  // namespace
}  // namespace rw
