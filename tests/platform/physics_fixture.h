#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/physics.h"
#include "support/world.h"

namespace rw::physics_test {

/// A world with helpers for the shapes the physics tests build.
class PhysicsTest : public ::testing::Test {
 protected:
  PhysicsWorld& physics() { return PhysicsWorld::Of(world.scene()); }

  BoxCollider& StaticBox(std::string name, Vector3 position, Vector3 size, int layer = 0) {
    SceneObject& object = world.Create(std::move(name));
    object.SetLayer(layer);
    object.transform.localPosition = position;
    auto& box = object.AddComponent<BoxCollider>();
    box.size = size;
    return box;
  }

  /// A floor whose top face lies at y = 0.
  BoxCollider& Floor() { return StaticBox("floor", {0, -0.5f, 0}, {100, 1, 100}); }

  Rigidbody& BodyWithBox(std::string name, Vector3 position, Vector3 size = {1, 1, 1},
                         float mass = 1, int layer = 0) {
    SceneObject& object = world.Create(std::move(name));
    object.SetLayer(layer);
    object.transform.localPosition = position;
    auto& body = object.AddComponent<Rigidbody>();
    body.mass = mass;
    object.AddComponent<BoxCollider>().size = size;
    return body;
  }

  /// Steps the simulation directly by whole fixed steps.
  void StepPhysics(int steps = 1) {
    for (int i = 0; i < steps; ++i) physics().StepPhysics(kStep);
  }

  static constexpr float kStep = 0.02f;
  testing::World world;
};

}  // namespace rw::physics_test
