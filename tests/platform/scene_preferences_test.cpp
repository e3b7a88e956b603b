/*
 * Checks that a scene offers no PreferenceStore until a ScenePreferences system lends it one, and
 * that it then hands out that very store rather than a copy.
 */
#include <gtest/gtest.h>

#include "platform/preferences.h"
#include "support/world.h"

namespace rw {
namespace {

TEST(ScenePreferencesTest, ComponentsReachTheLentStore) {
  testing::World world;
  EXPECT_EQ(PreferenceStore::Of(world.scene()), nullptr);
  PreferenceStore store = PreferenceStore::InMemory();
  world.scene().AddSystem<ScenePreferences>(store);
  ASSERT_EQ(PreferenceStore::Of(world.scene()), &store);
  PreferenceStore::Of(world.scene())->SetInt("Money", 12);
  EXPECT_EQ(store.GetInt("Money"), 12);
}

}  // namespace
}  // namespace rw
