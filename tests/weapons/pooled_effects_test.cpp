#include <gtest/gtest.h>

#include "platform/content.h"
#include "platform/physics.h"
#include "platform/schema/template_pool.h"
#include "support/shipped_yard.h"
#include "weapons/blood_splat.h"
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

// Shots from the FIRE stick into a walker on the shipped Yard: the spray parks when it has
// played and the stain when its time on the ground is up, and the next hit reuses both.
TEST(PooledEffects, ALaterHitSpraysAndStainsInTheTreesAnEarlierHitLeft) {
  ShippedYard yard;
  yard.Step(10);
  ContentResult<TemplateRef> walker = yard.stage.content.LoadTemplate("zombies/walker");
  ASSERT_TRUE(walker.ok()) << walker.error().message;
  // A fresh walker for each hit; the first is taken away so that it does not end the
  // player's game while its stain lies.
  auto standWalkerAhead = [&] {
    SceneObject* standing =
        Instantiate(yard.world.scene(), walker.value(),
                    yard.player().transform.position() + Vector3{0, 0, 4}, Euler(0, 180, 0));
    PhysicsWorld::Of(yard.world.scene()).SyncTransforms();
    yard.Step();
    return standing;
  };
  SceneObject* first = standWalkerAhead();
  ASSERT_NE(first, nullptr);
  TemplatePool& pool = TemplatePool::Of(yard.world.scene());
  Scene& scene = yard.world.scene();

  yard.input().Tap(0, yard.Centre("Playing/ShootJoystick"), yard.now(), 0.05);
  yard.StepSeconds(0.2);
  SceneObject* spray = TopLevel(scene, "Blood");
  ASSERT_NE(spray, nullptr) << "the shot drew no blood";
  auto* splat = spray->GetComponent<BloodSplat>();
  ASSERT_NE(splat, nullptr);
  const TemplateRef stainTemplate = splat->stain;
  SceneObject* stain = TopLevel(scene, "Stain");
  ASSERT_NE(stain, nullptr) << "the spray left no stain";
  const Ref<SceneObject> stainRef(stain);
  yard.StepSeconds(3);
  EXPECT_EQ(TopLevel(scene, "Blood"), nullptr) << "the spray outlived its time";
  EXPECT_TRUE(stainRef) << "the stain went with the spray";
  scene.Remove(*first);
  yard.StepSeconds(25);
  EXPECT_FALSE(stainRef) << "the stain outlived its time";
  EXPECT_EQ(pool.ParkedCount(stainTemplate), 1u);

  standWalkerAhead();
  yard.input().Tap(0, yard.Centre("Playing/ShootJoystick"), yard.now(), 0.05);
  yard.StepSeconds(0.2);
  EXPECT_EQ(TopLevel(scene, "Blood"), spray) << "the second spray was built anew";
  SceneObject* second = TopLevel(scene, "Stain");
  ASSERT_NE(second, nullptr) << "the second spray left no stain";
  EXPECT_EQ(second, stain) << "the second stain was built anew";
  EXPECT_EQ(pool.ParkedCount(stainTemplate), 0u);
  EXPECT_TRUE(second->activeInHierarchy());
  EXPECT_LT(second->transform.position().y, 0.1f) << "the reused stain hangs in the air";
  EXPECT_GT(second->transform.localScale.x, 0.3f);
  EXPECT_LT(second->transform.localScale.x, 0.85f);
}

}  // namespace
}  // namespace rw::testing
