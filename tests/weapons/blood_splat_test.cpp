/*
 * Follows one shot on the shipped yard from the tap on the fire stick to the stain it leaves. A
 * walker is placed in front of the player, and the scene's root objects are then searched by name:
 * once for a stain lying low, and again much later, when it must be gone.
 */
#include <gtest/gtest.h>

#include "platform/content.h"
#include "platform/physics.h"
#include "support/shipped_yard.h"

namespace rw::testing {
namespace {

SceneObject* TopLevelStain(Scene& scene) {
  for (SceneObject* object : scene.RootObjects()) {
    if (object->name == "Stain") return object;
  }
  return nullptr;
}

TEST(BloodSplat, AShotIntoAZombieStainsTheGroundLongAfterTheSprayIsGone) {
  ShippedYard yard;
  yard.Step(10);
  ContentResult<TemplateRef> walker = yard.stage.content.LoadTemplate("zombies/walker");
  ASSERT_TRUE(walker.ok()) << walker.error().message;
  Instantiate(yard.world.scene(), walker.value(),
              yard.player().transform.position() + Vector3{0, 0, 4}, Euler(0, 180, 0));
  // The walker was created between frames, so its pose is pushed to physics before the step and
  // the shot that depend on it.
  PhysicsWorld::Of(yard.world.scene()).SyncTransforms();
  yard.Step();
  yard.input().Tap(0, yard.Centre("Playing/ShootJoystick"), yard.now(), 0.05);
  yard.StepSeconds(3);

  SceneObject* stain = TopLevelStain(yard.world.scene());
  ASSERT_NE(stain, nullptr) << "no stain outlived the spray";
  // Flat on the ground behind or below the zombie, not hanging in the air.
  EXPECT_LT(stain->transform.position().y, 0.1f);
  yard.StepSeconds(25);
  EXPECT_EQ(TopLevelStain(yard.world.scene()), nullptr) << "stains go in the end";
}

}  // namespace
}  // namespace rw::testing
