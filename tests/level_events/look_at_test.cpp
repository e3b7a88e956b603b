// The distance prompt measured from a player standing still at the origin, facing +z.

#include "level_events/look_at.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/ui.h"
#include "support/world.h"

namespace rw {
namespace {

using testing::World;

// Wires a prompt to a player, a point, an image and a label. The constructor body runs before any
// frame does, so the references are in place by the prompt's first look.
class LookAtTest : public ::testing::Test {
 protected:
  LookAtTest() {
    playerObject.SetTag("Player");
    prompt.distance = &point.transform;
    prompt.image = &image;
    prompt.distText = &label;
  }

  /// The point `metres` away on the ground, `degrees` to the right of the player's view.
  void PlacePoint(float degrees, float metres) {
    const float radians = glm::radians(degrees);
    // Zero degrees gives (0, 0, metres), straight ahead; 90 gives (metres, 0, 0), directly to the
    // right.
    point.transform.SetPosition({metres * std::sin(radians), 0, metres * std::cos(radians)});
  }

  /// Runs until the prompt's next half-second update has been made.
  void Update() { world.StepSeconds(LookAt::kPeriod); }

  // Declared first because the members below are created in it, and members are initialised in
  // order of declaration.
  World world;
  SceneObject& playerObject = world.Create("Player");
  SceneObject& point = world.Create("Point");
  SceneObject& image = world.Create("Image");
  Text& label = world.CreateWith<Text>("Label");
  LookAt& prompt = world.CreateWith<LookAt>("Prompt");
};

/// A point straight ahead whose angle to the view the prompt computes as exactly 75
/// degrees, found by nudging it one float at a time.
Vector3 ExactlyAtTheFacingBound(float metres) {
  Vector3 at{metres * std::sin(glm::radians(75.0f)), 0, metres * std::cos(glm::radians(75.0f))};
  for (int nudge = 0; nudge < 10000; ++nudge) {
    const float angle = Angle(at, Vector3{0, 0, 1});
    if (angle == LookAt::kFacingAngle) return at;
    // Raising z swings the point towards the view axis and narrows the angle, so z goes up while
    // the angle is too wide and down while it is too narrow.
    at.z = std::nextafter(at.z, angle > LookAt::kFacingAngle ? 1e9f : -1e9f);
  }
  ADD_FAILURE() << "no point found at exactly 75 degrees";
  return at;
}

TEST_F(LookAtTest, TheImageShowsOnlyWhileNearAndFacingAndKeepsItsStateOnTheBounds) {
  struct Case {
    const char* what;
    float degrees;
    float metres;
    bool shownBefore;
    bool shownAfter;
  };
  // Where a change is expected, the image starts in the opposite state, so a prompt that does
  // nothing fails. Exactly at 5 m both starting states are tried, and each must survive.
  const Case cases[] = {
      {"ahead and near", 0, 3, false, true},
      {"near, turned 74 degrees away", 74, 3, false, true},
      {"near, turned 76 degrees away", 76, 3, true, false},
      {"ahead, just beyond the distance", 0, 5.01f, true, false},
      {"ahead, exactly at the distance, shown", 0, 5, true, true},
      {"ahead, exactly at the distance, hidden", 0, 5, false, false},
      {"near, behind the player", 180, 1, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    image.SetActive(c.shownBefore);
    PlacePoint(c.degrees, c.metres);
    Update();
    EXPECT_EQ(image.activeSelf(), c.shownAfter);
  }

  // Rounding in sine and cosine could land just beside 75 degrees, where the image would be
  // switched, so the exact point is searched for.
  point.transform.SetPosition(ExactlyAtTheFacingBound(3));
  for (const bool shown : {true, false}) {
    SCOPED_TRACE(shown ? "exactly 75 degrees, shown" : "exactly 75 degrees, hidden");
    image.SetActive(shown);
    Update();
    EXPECT_EQ(image.activeSelf(), shown);
  }
}

// The point is only about 0.1 m away but some 84 degrees to the left, past the 75 degree bound, so
// nearness alone must not show the image.
TEST_F(LookAtTest, StandingOnThePointButTurnedAwayHidesTheImage) {
  image.SetActive(true);
  // The point lies a hand's width to the player's left, at his feet.
  point.transform.SetPosition({-0.1f, 0, 0.01f});
  Update();
  EXPECT_FALSE(image.activeSelf());
}

TEST_F(LookAtTest, TheLabelReadsTheWholeMetresOrTheInstruction) {
  struct Case {
    float metres;
    bool survivalClear;
    const char* reads;
  };
  const Case cases[] = {
      {12.9f, false, "12m"}, {12.0f, false, "12m"},         {0.4f, false, "0m"},
      {40.5f, false, "40m"}, {12.9f, true, "Clear Rubble"},
  };
  for (const Case& c : cases) {
    prompt.survivalClear = c.survivalClear;
    // At 100 degrees the point is out of view, and 12.9 m is beyond the image's 5 m, yet the label
    // must still be written.
    PlacePoint(100, c.metres);
    Update();
    EXPECT_EQ(label.text, c.reads) << c.metres << " m";
  }
}

TEST_F(LookAtTest, WithoutALabelTheImageStillFollowsThePlayer) {
  prompt.distText = {};
  image.SetActive(false);
  PlacePoint(0, 2);
  Update();
  EXPECT_TRUE(image.activeSelf());
  // A quarter turn leaves the point 2 m away but 90 degrees off the view, so only the facing test
  // can hide the image.
  playerObject.transform.SetEulerAngles({0, 90, 0});
  Update();
  EXPECT_FALSE(image.activeSelf());
}

TEST_F(LookAtTest, ItLooksEveryHalfSecondFromTheFrameAfterTheFirst) {
  PlacePoint(0, 7.5f);
  world.Step();
  EXPECT_EQ(label.text, "") << "the first look waits for the next frame";
  world.Step();
  EXPECT_EQ(label.text, "7m");
  PlacePoint(0, 3.5f);
  // 0.8 of a period is too early for the next look; the further 0.4 brings the total to 1.2, past
  // exactly one look.
  world.StepSeconds(LookAt::kPeriod * 0.8);
  EXPECT_EQ(label.text, "7m");
  world.StepSeconds(LookAt::kPeriod * 0.4);
  EXPECT_EQ(label.text, "3m");
}

TEST_F(LookAtTest, APromptWithoutAPointChangesNothing) {
  prompt.distance = {};
  image.SetActive(true);
  Update();
  EXPECT_TRUE(image.activeSelf());
  EXPECT_EQ(label.text, "");
}

}  // namespace
}  // namespace rw
