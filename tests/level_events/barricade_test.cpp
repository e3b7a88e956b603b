// A bought barricade of the shipped Hospital: its collider, its sinking and its removal.

#include <gtest/gtest.h>

#include "level_events/barricade.h"
#include "platform/physics.h"
#include "player/player.h"
#include "support/shipped_scene.h"

namespace rw {
namespace {

using testing::ShippedScene;

// Keeps pointers into the level, which stay usable only until the barricade is removed about ten
// seconds after Open().
class BoughtBarricade : public ::testing::Test {
 protected:
  void SetUp() override {
    barricade = map.At("Barricades/WardRubble").GetComponent<Barricade>();
    ASSERT_NE(barricade, nullptr);
    ASSERT_FLOAT_EQ(barricade->transform().position().y, 0) << "the timings below start at 0";
    blocker = barricade->BlockingCollider();
    ASSERT_NE(blocker, nullptr);
  }
  /// Opens it as the purchase does: a routine of the player.
  void Open() { map.vitals().StartRoutine(barricade->Disable()); }
  // Looks the object up by path instead of asking the stored pointer, which must not be used once
  // the object is gone.
  bool Standing() { return map.world.scene().Find("Barricades/WardRubble") != nullptr; }

  ShippedScene map{"Hospital"};
  Barricade* barricade = nullptr;
  BoxCollider* blocker = nullptr;
};

// The checks at 0.49 and 0.51 seconds close in on the half second from both sides.
TEST_F(BoughtBarricade, ItsColliderBlocksForHalfASecondAfterThePurchase) {
  Open();
  EXPECT_EQ(barricade->object().tag(), "Untagged");
  map.StepSeconds(0.49);
  EXPECT_TRUE(blocker->enabled);
  map.StepSeconds(0.02);
  EXPECT_FALSE(blocker->enabled);
}

TEST_F(BoughtBarricade, ItSinksAMetreASecondAndGoesTenSecondsAfterLeavingHeightZero) {
  Open();
  map.StepSeconds(4.0);
  EXPECT_NEAR(barricade->transform().position().y, -4.0f, 0.02f);
  EXPECT_NEAR(blocker->transform().position().y, -4.0f, 0.02f) << "the rubble goes with it";
  // Brings the total to 9.95 seconds, just short of removal; the 0.1 seconds after it pass the
  // ten-second mark.
  map.StepSeconds(5.95);
  EXPECT_TRUE(Standing());
  map.StepSeconds(0.1);
  EXPECT_FALSE(Standing());
}

TEST_F(BoughtBarricade, ASecondStartDoesNothing) {
  Open();
  map.StepSeconds(1.0);
  Open();
  map.StepSeconds(1.0);
  // A second sinking started at 1 second would double the speed from there on and give about -3
  // instead of -2.
  EXPECT_NEAR(barricade->transform().position().y, -2.0f, 0.02f) << "one sinking, not two";
}

}  // namespace
}  // namespace rw
