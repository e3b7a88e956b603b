/*
 * Checks the rotation, interpolation, rounding, number text and curve helpers, mostly by running
 * tables of inputs and expected results. Angles are in degrees, with x to the right, y up and z
 * forward. Results that pass through trigonometry are compared within a tolerance, while ends of
 * ranges and degenerate inputs are often compared exactly, since callers can rely on those values.
 */
#include "platform/math.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace rw {
namespace {

constexpr float kTolerance = 1e-4f;

void ExpectNear(Vector3 expected, Vector3 actual, float tolerance = kTolerance) {
  EXPECT_NEAR(expected.x, actual.x, tolerance);
  EXPECT_NEAR(expected.y, actual.y, tolerance);
  EXPECT_NEAR(expected.z, actual.z, tolerance);
}

// Compares angles as directions, so 359.999 and 0 count as close and -45 equals 315.
void ExpectSameAngles(Vector3 expected, Vector3 actual, float tolerance = 1e-2f) {
  EXPECT_NEAR(0.0f, DeltaAngle(expected.x, actual.x), tolerance);
  EXPECT_NEAR(0.0f, DeltaAngle(expected.y, actual.y), tolerance);
  EXPECT_NEAR(0.0f, DeltaAngle(expected.z, actual.z), tolerance);
}

bool Finite(Quaternion q) {
  return std::isfinite(q.w) && std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z);
}

// Pitch stays at 89 or below in size, where each rotation has just one reading. Values come back
// between 0 and 360, so {-45, 200, 10} is read as {315, 200, 10}.
TEST(EulerTest, AnglesRoundTripWhilePitchIsInsideNinetyDegrees) {
  const Vector3 table[] = {{0, 0, 0},       {30, 45, 60},     {-45, 200, 10},
                           {89, -170, 350}, {-89, 359, 1},    {10, 0, 180},
                           {0, 180, 0},     {-60, -90, -120}, {45, 720, 30}};
  for (const Vector3& degrees : table) {
    SCOPED_TRACE(testing::Message() << degrees.x << ", " << degrees.y << ", " << degrees.z);
    const Vector3 readBack = EulerAngles(Euler(degrees));
    ExpectSameAngles(degrees, readBack);
    for (int axis = 0; axis < 3; ++axis) {
      EXPECT_GE(readBack[axis], 0.0f);
      EXPECT_LT(readBack[axis], 360.0f);
    }
  }
}

TEST(EulerTest, NegativeAnglesReadBackBetweenZeroAnd360) {
  ExpectSameAngles({330, 270, 350}, EulerAngles(Euler(-30, -90, -10)));
}

TEST(EulerTest, PositivePitchLooksDown) {
  // Turning down by 30 degrees gives a forward of about (0, -0.5, 0.866).
  ExpectNear({0, -std::sin(glm::radians(30.0f)), std::cos(glm::radians(30.0f))},
             Forward(Euler(30, 0, 0)));
}

TEST(EulerTest, PositiveYawTurnsRight) {
  ExpectNear({1, 0, 0}, Forward(Euler(0, 90, 0)));
  ExpectNear({0, 0, -1}, Right(Euler(0, 90, 0)));
}

TEST(EulerTest, AppliesRollThenPitchThenYaw) {
  // A quaternion product acts from right to left, so the roll of 70 comes first, then the pitch,
  // then the yaw.
  const Quaternion composed = Euler(0, 40, 0) * Euler(25, 0, 0) * Euler(0, 0, 70);
  EXPECT_NEAR(0.0f, Angle(composed, Euler(25, 40, 70)), 1e-2f);
}

TEST(EulerTest, GimbalLockPutsTheWholeTurnIntoYaw) {
  struct Case {
    Vector3 degrees;
    Vector3 expected;
  };
  // At a pitch of 90 or -90, yaw and roll turn about the same line, so only their combination can
  // be recovered. Looking straight down it is 30 - 20 = 10, and straight up 30 + 20 = 50, with -90
  // read back as 270. Roll is then exactly 0.
  const Case table[] = {{{90, 30, 20}, {90, 10, 0}}, {{-90, 30, 20}, {270, 50, 0}}};
  for (const Case& c : table) {
    SCOPED_TRACE(testing::Message() << c.degrees.x << ", " << c.degrees.y << ", " << c.degrees.z);
    const Quaternion rotation = Euler(c.degrees);
    const Vector3 readBack = EulerAngles(rotation);
    ExpectSameAngles(c.expected, readBack, 0.1f);
    EXPECT_EQ(0.0f, readBack.z);
    EXPECT_NEAR(0.0f, Angle(rotation, Euler(readBack)), 0.1f);
  }
}

TEST(AngleAxisTest, TurnsByTheRightHandRuleAboutAnyLengthAxis) {
  // The axis need not have length 1. A quarter turn about y takes forward to right, and an axis of
  // zero length gives no turn.
  ExpectNear({1, 0, 0}, AngleAxis(90, {0, 5, 0}) * kForward);
  EXPECT_EQ(Quaternion(1, 0, 0, 0), AngleAxis(90, Vector3(0)));
}

TEST(LookRotationTest, ForwardFollowsTheDirectionAndUpStaysClosestToTheHint) {
  struct Case {
    Vector3 forward;
    Vector3 up;
  };
  const Case table[] = {{{1, 0, 0}, kUp},       {{0, 0, -3}, kUp},
                        {{1, -1, 1}, kUp},      {{0, 0, 1}, {1, 0, 0}},
                        {{0, 1, 1}, {0, 2, 0}}, {{-1, 0.2f, 0.5f}, {0, -1, 0}}};
  for (const Case& c : table) {
    SCOPED_TRACE(testing::Message() << c.forward.x << ", " << c.forward.y << ", " << c.forward.z);
    const Quaternion rotation = LookRotation(c.forward, c.up);
    ExpectNear(glm::normalize(c.forward), Forward(rotation));
    // The expected up is the hint without its part along forward. For forward (0, 1, 1) and hint
    // (0, 2, 0) that leaves (0, 1, -1), which is then normalised.
    ExpectNear(glm::normalize(ProjectOnPlane(c.up, c.forward)), Up(rotation));
  }
}

TEST(LookRotationTest, ZeroForwardGivesIdentity) {
  EXPECT_EQ(Quaternion(1, 0, 0, 0), LookRotation(Vector3(0)));
}

TEST(LookRotationTest, ForwardParallelToUpStillFacesForward) {
  struct Case {
    Vector3 forward;
    Vector3 up;
  };
  // The hint is parallel, opposite or zero here, so it can't settle which way is up; only forward
  // is checked. The test for finite values comes first, because normalising a zero-length cross
  // product would yield NaN.
  const Case table[] = {{kUp, kUp}, {-kUp, kUp}, {-kForward, kForward}, {kRight, Vector3(0)}};
  for (const Case& c : table) {
    SCOPED_TRACE(testing::Message() << c.forward.x << ", " << c.forward.y << ", " << c.forward.z);
    const Quaternion rotation = LookRotation(c.forward, c.up);
    ASSERT_TRUE(Finite(rotation));
    ExpectNear(c.forward, Forward(rotation));
  }
}

TEST(AngleTest, MeasuresUnsignedDegreesBetweenVectors) {
  struct Case {
    Vector3 a;
    Vector3 b;
    float degrees;
  };
  // Parallel vectors such as {1, 2, 3} and {2, 4, 6} matter because rounding can push a cosine
  // just above 1, where acos gives NaN. A zero vector has no direction and counts as 0 degrees.
  const Case table[] = {{kRight, kUp, 90},         {kForward, -kForward, 180},
                        {{1, 2, 3}, {2, 4, 6}, 0}, {{1, 1, 0}, kRight, 45},
                        {Vector3(0), kUp, 0},      {kUp, Vector3(0), 0}};
  for (const Case& c : table) {
    EXPECT_NEAR(c.degrees, Angle(c.a, c.b), kTolerance);
  }
}

TEST(AngleTest, MeasuresDegreesBetweenRotations) {
  EXPECT_NEAR(90.0f, Angle(Quaternion(1, 0, 0, 0), Euler(0, 90, 0)), kTolerance);
  EXPECT_NEAR(20.0f, Angle(Euler(0, 10, 0), Euler(0, 350, 0)), kTolerance);
  EXPECT_NEAR(0.0f, Angle(Euler(10, 20, 30), -Euler(10, 20, 30)), kTolerance);
}

TEST(InterpolationTest, RotationLerpIsNormalisedAndTakesTheShorterWay) {
  const Quaternion from = Euler(0, 10, 0);
  // The negated quaternion is the same rotation but lies on the far side of the sphere.
  const Quaternion to = -Euler(0, 50, 0);
  const Quaternion halfway = Lerp(from, to, 0.5f);
  EXPECT_NEAR(1.0f, glm::length(halfway), 1e-6f);
  // Halfway between yaw 10 and 50 is 30. Blending with the negated quaternion as it stands would
  // go the long way round and give 210.
  EXPECT_NEAR(30.0f, EulerAngles(halfway).y, 1e-2f);
  EXPECT_NEAR(0.0f, Angle(to, Lerp(from, to, 3.0f)), 1e-2f);
  EXPECT_NEAR(0.0f, Angle(from, Lerp(from, to, -1.0f)), 1e-2f);
}

TEST(InterpolationTest, SlerpTurnsAtConstantSpeedTheShorterWay) {
  const Quaternion quarter = Slerp(Euler(0, 0, 0), -Euler(0, 90, 0), 0.25f);
  EXPECT_NEAR(1.0f, glm::length(quarter), 1e-6f);
  // A quarter of 90 degrees is 22.5. A normalised linear blend would give about 21.6, so this
  // tells the two methods apart.
  EXPECT_NEAR(22.5f, EulerAngles(quarter).y, 1e-2f);
  EXPECT_NEAR(90.0f, EulerAngles(Slerp(Euler(0, 0, 0), Euler(0, 90, 0), 2.0f)).y, 1e-2f);
}

TEST(InterpolationTest, LerpIsClampedAndExactAtTheEnds) {
  // Compared exactly: the upper end must be returned itself, not a sum that may differ in the last
  // bit.
  EXPECT_EQ(0.7f, Lerp(0.1f, 0.7f, 1.0f));
  EXPECT_EQ(0.7f, Lerp(0.1f, 0.7f, 5.0f));
  EXPECT_EQ(0.1f, Lerp(0.1f, 0.7f, -5.0f));
  EXPECT_EQ(Vector3(2, 4, 6), Lerp(Vector3(0), Vector3(4, 8, 12), 0.5f));
  EXPECT_EQ(Vector3(4, 8, 12), Lerp(Vector3(0), Vector3(4, 8, 12), 1.5f));
  EXPECT_EQ(0.5f, InverseLerp(10, 20, 15));
  EXPECT_EQ(1.0f, InverseLerp(10, 20, 25));
  // Both ends are equal, so the division by their distance has to be avoided; the answer is 0.
  EXPECT_EQ(0.0f, InverseLerp(10, 10, 25));
}

TEST(InterpolationTest, AnglesTurnTheShorterWay) {
  struct Case {
    float a;
    float b;
    float delta;
  };
  // The result lies above -180 and goes up to 180 inclusive, so a half turn is positive in either
  // direction: 0 to -180 gives 180. Whole turns drop out, as in 540 and 720.
  const Case table[] = {{10, 350, -20}, {350, 10, 20}, {0, 180, 180},
                        {0, -180, 180}, {0, 540, 180}, {720, 45, 45}};
  for (const Case& c : table) {
    EXPECT_NEAR(c.delta, DeltaAngle(c.a, c.b), kTolerance) << c.a << " -> " << c.b;
  }
  // The midpoint may come out as 0 or 360, so it is compared as an angle.
  EXPECT_NEAR(0.0f, DeltaAngle(0, LerpAngle(350, 10, 0.5f)), kTolerance);
  EXPECT_NEAR(355.0f, MoveTowardsAngle(350, 10, 5), kTolerance);
  // The gap is 20 and the limit 30, so the step lands on the target as it was given, 10 and not
  // 370.
  EXPECT_EQ(10.0f, MoveTowardsAngle(350, 10, 30));
}

TEST(MoveTowardsTest, StepsByAtMostTheLimitWithoutOvershooting) {
  struct Case {
    float current;
    float target;
    float maxDelta;
    float expected;
  };
  // The rows cover a step cut by the limit, a target nearer than the limit, a downward move and a
  // limit of zero.
  const Case table[] = {{0, 10, 3, 3}, {0, 2, 3, 2}, {5, -5, 1, 4}, {1, 1, 0, 1}};
  for (const Case& c : table) {
    EXPECT_EQ(c.expected, MoveTowards(c.current, c.target, c.maxDelta));
  }
  // The target is 5 units away, so a step of 1 covers a fifth of (3, 4, 0).
  ExpectNear({0.6f, 0.8f, 0}, MoveTowards(Vector3(0), Vector3(3, 4, 0), 1.0f));
  EXPECT_EQ(Vector3(3, 4, 0), MoveTowards(Vector3(0), Vector3(3, 4, 0), 5.0f));
}

TEST(ProjectionTest, ProjectOnPlaneRemovesTheNormalComponent) {
  EXPECT_EQ(Vector3(1, 0, 3), ProjectOnPlane({1, 2, 3}, {0, 5, 0}));
  // The dot product is 1 and the normal's squared length 2, so half of (1, 1, 0) is taken away. A
  // zero normal removes nothing, and projecting onto a zero vector gives zero.
  ExpectNear({0.5f, -0.5f, 3}, ProjectOnPlane({1, 0, 3}, {1, 1, 0}));
  EXPECT_EQ(Vector3(1, 2, 3), ProjectOnPlane({1, 2, 3}, Vector3(0)));
  EXPECT_EQ(Vector3(0, 2, 0), Project({1, 2, 3}, {0, 7, 0}));
  EXPECT_EQ(Vector3(0), Project({1, 2, 3}, Vector3(0)));
}

TEST(RoundingTest, HalvesGoToTheEvenNeighbour) {
  struct Case {
    float value;
    float rounded;
  };
  // 2.5 goes to 2, where std::round would give 3.
  const Case table[] = {{0.5f, 0},   {1.5f, 2},  {2.5f, 2}, {-1.5f, -2},
                        {-2.5f, -2}, {0.49f, 0}, {2.51f, 3}};
  for (const Case& c : table) {
    EXPECT_EQ(c.rounded, RoundToEven(c.value)) << c.value;
    EXPECT_EQ(static_cast<int>(c.rounded), RoundToInt(c.value)) << c.value;
  }
  // The result is -0, which compares equal to 0, so the sign has to be checked separately.
  EXPECT_TRUE(std::signbit(RoundToEven(-0.5f)));
}

TEST(RoundingTest, RoundToIntSaturatesOutsideTheIntRange) {
  // Converting a float outside the int range is undefined in C++, so the limits must be applied
  // before the cast. NaN has no nearest integer and becomes 0.
  EXPECT_EQ(std::numeric_limits<int>::max(), RoundToInt(1e10f));
  EXPECT_EQ(std::numeric_limits<int>::min(), RoundToInt(-1e10f));
  EXPECT_EQ(0, RoundToInt(std::numeric_limits<float>::quiet_NaN()));
}

TEST(FloatTextTest, IsTheShortestTextThatReadsBack) {
  EXPECT_EQ("0.75", FloatText(0.75f));
  EXPECT_EQ("0.1", FloatText(0.1f));
  EXPECT_EQ("2", FloatText(2.0f));
  EXPECT_EQ("-3.5", FloatText(-3.5f));
  // Compared exactly, so the text must carry enough digits to restore each float bit for bit.
  for (const float value : {1e-7f, 0.1f + 0.2f, 123456.789f, 3.4e38f}) {
    EXPECT_EQ(value, std::stof(FloatText(value))) << FloatText(value);
  }
}

TEST(CurveTest, LinearCurveIsExactInsideAndFlatOutside) {
  // The slope is (20 - 10) / (3 - 1) = 5, so time 1.5 gives 12.5. Outside the keys the end values
  // hold.
  const Curve curve = Curve::Linear(1, 10, 3, 20);
  EXPECT_EQ(10.0f, curve.Evaluate(1));
  EXPECT_FLOAT_EQ(12.5f, curve.Evaluate(1.5f));
  EXPECT_FLOAT_EQ(15.0f, curve.Evaluate(2));
  EXPECT_EQ(20.0f, curve.Evaluate(3));
  EXPECT_EQ(10.0f, curve.Evaluate(-100));
  EXPECT_EQ(20.0f, curve.Evaluate(100));
}

TEST(CurveTest, HermiteSegmentUsesOutgoingAndIncomingSlopesScaledBySpan) {
  // Keys given out of order are sorted by time.
  const Curve curve({{2, 1, 0, 0}, {0, 0, 0, 1}});
  ASSERT_EQ(0.0f, curve.keys().front().time);
  // Midpoint: 0.5 * v0 + 0.125 * span * out0 + 0.5 * v1 - 0.125 * span * in1.
  EXPECT_FLOAT_EQ(0.75f, curve.Evaluate(1));
}

TEST(CurveTest, DegenerateCurvesHaveConstantValues) {
  // A curve without keys gives 0, and a single key gives its value both before and after its time.
  EXPECT_EQ(0.0f, Curve().Evaluate(1));
  EXPECT_EQ(4.0f, Curve({{5, 4}}).Evaluate(-1));
  EXPECT_EQ(4.0f, Curve({{5, 4}}).Evaluate(9));
  EXPECT_EQ(3.0f, Curve::Constant(3).Evaluate(0.5f));
  EXPECT_EQ(3.0f, Curve::Constant(3).Evaluate(-2));
}

}  // namespace
}  // namespace rw
