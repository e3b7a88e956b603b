// The player's body weighs the same on every shipped level as in its template: the
// movement's pushes (the stick's speed as an impulse each physics step, a jump of 30, a
// climb of 3) and the ground's drag are tuned to a body of 10 kg, under which walking tops
// out at the stick's 8 m/s and a jump lifts about half a metre.

#include <gtest/gtest.h>

#include "app/game_components.h"
#include "platform/content.h"
#include "platform/physics.h"
#include "support/game_stage.h"
#include "support/world.h"

namespace rw {
namespace {

constexpr float kTunedMass = 10;

TEST(PlayerBody, TheTemplateAndEveryShippedLevelGiveThePlayerTheMassItsMovementIsTunedFor) {
  {
    SCOPED_TRACE("the template");
    testing::World world;
    testing::GameStage stage(world.scene());
    auto rig = stage.content.LoadTemplate("player/player");
    ASSERT_TRUE(rig.ok()) << rig.error().message;
    SceneObject& body = *Instantiate(world.scene(), rig.value(), {0, 0, 0}, Quaternion(1, 0, 0, 0));
    ASSERT_NE(body.GetComponent<Rigidbody>(), nullptr);
    EXPECT_EQ(body.GetComponent<Rigidbody>()->mass, kTunedMass);
  }
  for (const char* scene : {"Tutorial", "Evacuation", "Yard", "Hospital"}) {
    SCOPED_TRACE(scene);
    testing::World world;
    testing::GameStage stage(world.scene());
    ASSERT_FALSE(stage.loader->LoadNow(scene).has_value());
    const SceneObject* player = world.scene().FindWithTag("Player");
    ASSERT_NE(player, nullptr);
    ASSERT_NE(player->GetComponent<Rigidbody>(), nullptr);
    EXPECT_EQ(player->GetComponent<Rigidbody>()->mass, kTunedMass);
  }
}

}  // namespace
}  // namespace rw
