/*
 * Loads a scene from JSON text through the component registry and checks that physics components
 * arrive with their fields set and then work in the simulation. The physics types must be
 * registered before the library loads the text, since that is how a type name becomes a component.
 * One ray and one second of stepping then show that the loaded floor blocks and carries.
 */
#include <gtest/gtest.h>

#include "platform/content.h"
#include "platform/physics_fixture.h"

namespace rw::physics_test {
namespace {

using PhysicsContentTest = PhysicsTest;

TEST_F(PhysicsContentTest, ASceneFileBuildsBodiesCollidersAndJoints) {
  ComponentRegistry registry;
  RegisterPhysicsComponents(registry);
  ContentLibrary library(registry);
  // The floor's triangles are wound so that their front faces up. Mesh colliders do not block from
  // behind, so with the reverse order the ray below would miss and the player would fall through.
  auto error = library.LoadSceneText(world.scene(), R"({"objects": [
    {"name": "Floor", "components": [{"type": "MeshCollider", "fields": {"mesh": {
       "vertices": [[-5, 0, -5], [5, 0, -5], [5, 0, 5], [-5, 0, 5]],
       "indices": [0, 2, 1, 0, 3, 2]}}}]},
    {"name": "Player", "layer": 8, "transform": {"position": [0, 1, 0]}, "components": [
       {"type": "Rigidbody", "fields": {"mass": 10, "constraints": "FreezeRotation"}},
       {"type": "CapsuleCollider", "fields": {"radius": 0.4, "height": 1.8, "direction": "Y"}}]},
    {"name": "Zone", "layer": 2, "components": [
       {"type": "BoxCollider", "fields": {"isTrigger": true, "size": [4, 4, 4]}}]},
    {"name": "Crate", "transform": {"position": [3, 0.5, 0]}, "components": [
       {"type": "Rigidbody"}, {"type": "BoxCollider"},
       {"type": "HingeJoint", "fields": {"useLimits": true, "maxLimit": 45}}]}
  ]})",
                                     "physics scene");
  ASSERT_FALSE(error) << error->message;

  SceneObject* player = world.scene().Find("Player");
  ASSERT_NE(player, nullptr);
  auto* body = player->GetComponent<Rigidbody>();
  EXPECT_EQ(body->mass, 10);
  EXPECT_EQ(body->constraints, RigidbodyConstraints::FreezeRotation);
  EXPECT_FLOAT_EQ(player->GetComponent<CapsuleCollider>()->radius, 0.4f);
  EXPECT_TRUE(world.scene().Find("Zone")->GetComponent<BoxCollider>()->isTrigger);

  // Straight down at x 4, z 4: inside the floor's edges at 5 and clear of the player and the
  // crate.
  auto ground = physics().Raycast({4, 5, 4}, {0, -1, 0});
  ASSERT_TRUE(ground);
  EXPECT_EQ(ground->collider->object().name, "Floor");
  EXPECT_NEAR(ground->distance, 5, 1e-3);
  world.StepSeconds(1);
  // The capsule is 1.8 high, so it rests with its centre at 0.9 after falling 0.1. The zone
  // surrounds the player but is a trigger and does not hold it up, and the frozen rotation keeps
  // the capsule upright.
  EXPECT_NEAR(player->transform.position().y, 0.9f, 0.05f);
}

}  // namespace
}  // namespace rw::physics_test
