#include <gtest/gtest.h>

#include "platform/schema/template_pool.h"
#include "support/shipped_yard.h"
#include "weapons/player_shoot.h"

namespace rw::testing {
namespace {

SceneObject* TopLevel(Scene& scene, std::string_view name) {
  for (SceneObject* object : scene.RootObjects()) {
    if (object->name == name) return object;
  }
  return nullptr;
}

// Shots fired from the FIRE stick on the shipped Yard: a trail that has flown its time
// parks, and the next shot's trail is the same tree, set out afresh at the muzzle.
TEST(PooledEffects, ASecondShotFliesItsTrailInTheTreeTheFirstShotLeft) {
  ShippedYard yard;
  yard.Step(10);
  PlayerShoot* shoot = yard.player().GetComponentInChildren<PlayerShoot>();
  ASSERT_NE(shoot, nullptr);
  TemplatePool& pool = TemplatePool::Of(yard.world.scene());
  const std::string trailName = "BulletTrail";

  yard.input().Tap(0, yard.Centre("Playing/ShootJoystick"), yard.now(), 0.05);
  yard.StepSeconds(0.2);
  SceneObject* first = TopLevel(yard.world.scene(), trailName);
  ASSERT_NE(first, nullptr) << "the shot left no trail";
  const Ref<SceneObject> firstRef(first);
  yard.StepSeconds(6);
  EXPECT_FALSE(firstRef) << "the trail outlived its time";
  EXPECT_EQ(pool.ParkedCount(shoot->bulletTrailPrefab), 1u);

  yard.input().Tap(0, yard.Centre("Playing/ShootJoystick"), yard.now(), 0.05);
  yard.StepSeconds(0.2);
  SceneObject* second = TopLevel(yard.world.scene(), trailName);
  ASSERT_NE(second, nullptr) << "the second shot left no trail";
  EXPECT_EQ(second, first) << "the second trail was built anew";
  EXPECT_EQ(pool.ParkedCount(shoot->bulletTrailPrefab), 0u);
  EXPECT_TRUE(second->activeInHierarchy());
  yard.StepSeconds(6);
  EXPECT_EQ(TopLevel(yard.world.scene(), trailName), nullptr);
  EXPECT_EQ(pool.ParkedCount(shoot->bulletTrailPrefab), 1u);
}

}  // namespace
}  // namespace rw::testing
