// Zombies of the shipped Hospital come where the player is: a batch under way follows the
// player into the room just run into.

#include <gtest/gtest.h>

#include <vector>

#include "platform/physics.h"
#include "platform/ui.h"
#include "support/shipped_scene.h"
#include "waves/adaptive_spawner.h"
#include "waves/adaptive_zombie_spawner_manager.h"

namespace rw {
namespace {

using testing::ShippedScene;

bool InRoom(ShippedScene& map, const char* room, Vector3 point) {
  Bounds volume = map.At(std::string("Rooms/") + room).GetComponent<Collider>()->bounds();
  volume.extents.y += 2;
  return volume.Contains(point);
}

TEST(HospitalRooms, ABatchUnderWayFollowsThePlayerIntoTheRoomJustEntered) {
  ShippedScene map("Hospital");
  std::vector<Vector3> spawnedAt;
  auto newZombies = [&] {
    std::vector<SceneObject*> all = map.world.scene().FindAllWithTag("Zombie");
    std::vector<Vector3> fresh;
    for (std::size_t i = spawnedAt.size(); i < all.size(); ++i) {
      fresh.push_back(all[i]->transform.position());
      spawnedAt.push_back(fresh.back());
    }
    return fresh;
  };
  // The first wave begins a second in; its zombies come 0.6 s apart.
  map.StepSeconds(2.0);
  const std::vector<Vector3> before = newZombies();
  ASSERT_FALSE(before.empty());
  for (const Vector3& at : before) EXPECT_TRUE(InRoom(map, "Reception", at));

  map.PutPlayerAt({20, 0, -4});
  EXPECT_EQ(map.At("Player/HUD/Playing/Waves/Room").GetComponent<Text>()->text, "EMERGENCY");
  map.StepSeconds(1.3);
  const std::vector<Vector3> after = newZombies();
  ASSERT_FALSE(after.empty()) << "the batch goes on";
  for (const Vector3& at : after) EXPECT_TRUE(InRoom(map, "Emergency", at));
}

}  // namespace
}  // namespace rw
