// The player's body, tipped over by the death, lies where it fell: the blows of the
// zombies still about jolt it, but do not send it rolling across the Yard.

#include <gtest/gtest.h>

#include "platform/physics.h"
#include "player/player.h"
#include "support/shipped_yard.h"

namespace rw {
namespace {

TEST(DeadBody, BlowsOnTheBodyJoltItButDoNotRollItAway) {
  testing::ShippedYard yard;
  yard.StepSeconds(1);
  Player& player = *yard.player().GetComponent<Player>();
  const Rigidbody& body = *yard.player().GetComponent<Rigidbody>();
  player.TakeDamage(150);
  ASSERT_TRUE(player.dead);
  yard.StepSeconds(2);
  const Vector3 fell = yard.player().transform.position();
  EXPECT_LT(fell.y, 0.5f) << "tipped over, lying on the ground";
  float jolted = 0, farthest = 0;
  for (int blow = 0; blow < 16; ++blow) {
    player.TakeDamage(10);
    for (int frame = 0; frame < 60; ++frame) {
      yard.Step();
      jolted = std::max(jolted, glm::length(body.angularVelocity()));
      const Vector3 at = yard.player().transform.position();
      farthest = std::max(farthest, glm::length(Vector2{at.x - fell.x, at.z - fell.z}));
    }
  }
  EXPECT_GT(jolted, 0.5f) << "a blow still jolts the body";
  EXPECT_LT(farthest, 1.0f);
  EXPECT_LT(glm::length(body.angularVelocity()), 0.1f) << "at rest a second after a blow";
  player.Respawn();
  EXPECT_FLOAT_EQ(body.angularDrag, 0.05f) << "the second life gets the body's own back";
}

}  // namespace
}  // namespace rw
