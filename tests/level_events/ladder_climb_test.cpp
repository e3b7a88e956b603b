// The ladder the player leaves at the Evacuation's warehouse, climbed with the movement
// stick held forward: a steady climb that ends standing on the roof.

#include <gtest/gtest.h>

#include <algorithm>

#include "controls/rigidbody_first_person_controller.h"
#include "platform/physics.h"
#include "shipped_level.h"

namespace rw {
namespace {

using testing::ShippedLevel;

constexpr Vector2 kThumb{560, 300};
constexpr float kRoofTop = 4.8f;          // the warehouse roof's upper face
constexpr float kRoofNear = 10.15f;       // its south edge (z), above the ladder's wall
constexpr float kSteadyClimb = 2.5f;      // metres per second up a ladder
constexpr float kAboveTheRoofAtMost = 1;  // how far the feet may rise over it

TEST(LadderClimb, HoldingTheStickClimbsSteadilyAndEndsStandingOnTheRoof) {
  ShippedLevel level("Evacuation");
  level.Object("Steps/Step1").SetActive(false);
  level.Object("Steps/Step5").SetActive(true);
  level.player().ladder->SetActive(true);  // carried from the garage
  level.EnterStep("Steps/Step5");
  const SceneObject* ladder = level.scene().FindWithTag("Ladder");
  ASSERT_TRUE(ladder && ladder->activeInHierarchy()) << "left at the wall";

  SceneObject& body = level.playerObject();
  body.transform.SetRotation(Quaternion{1, 0, 0, 0});  // facing the wall (+z)
  level.PlaceFeet({-13, 0.05f, 8.4f});
  auto& controller = *body.GetComponent<RigidbodyFirstPersonController>();
  const auto& rigidbody = *body.GetComponent<Rigidbody>();

  level.stage.input->TouchDown(0, kThumb, level.now());
  level.stage.input->TouchMove(0, kThumb + Vector2{0, 60}, level.now() + 0.1);
  float fastestClimb = 0, highestFeet = 0;
  bool climbed = false;
  // Held until the body stands beyond the roof's edge, as a player lets go up there.
  for (int frame = 0; frame < 8 * 60; ++frame) {
    level.Frames();
    if (controller.onLadder) {
      climbed = true;
      fastestClimb = std::max(fastestClimb, rigidbody.velocity().y);
    }
    const Vector3 feet = body.transform.position();
    highestFeet = std::max(highestFeet, feet.y);
    if (climbed && !controller.onLadder && controller.Grounded() && feet.z > kRoofNear + 0.5f) {
      break;
    }
  }
  level.stage.input->TouchUp(0, kThumb + Vector2{0, 60}, level.now());
  level.Seconds(1);

  ASSERT_TRUE(climbed);
  EXPECT_LE(fastestClimb, kSteadyClimb + 0.01f);
  EXPECT_GE(fastestClimb, kSteadyClimb * 0.9f);
  EXPECT_LT(highestFeet, kRoofTop + kAboveTheRoofAtMost);
  const Vector3 feet = body.transform.position();
  EXPECT_NEAR(feet.y, kRoofTop, 0.1f) << "standing on the roof";
  EXPECT_GT(feet.z, kRoofNear);
  EXPECT_TRUE(controller.Grounded());
  EXPECT_FALSE(controller.onLadder);
}

}  // namespace
}  // namespace rw
