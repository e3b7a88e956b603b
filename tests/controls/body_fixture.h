#pragma once

#include <gtest/gtest.h>

#include "controls/rigidbody_first_person_controller.h"
#include "platform/physics.h"
#include "support/world.h"

namespace rw::testing {

/// A player body as the levels build it, standing on a large floor whose top is y = 0:
/// a 10 kg upright rigid body with a 2 m capsule of radius 0.5 on the player layer, a
/// camera child at eye height and the controller.
class BodyTest : public ::testing::Test {
 protected:
  BodyTest() {
    SceneObject& floor = world.Create("Floor");
    floor.transform.localPosition = {0, -0.5f, 0};
    floor.AddComponent<BoxCollider>().size = {200, 1, 200};

    player.SetLayer(layers::kPlayer);
    player.transform.localPosition = {0, 1, 0};
    body.mass = 10;
    body.constraints = RigidbodyConstraints::FreezeRotation;
    capsule.radius = 0.5f;
    capsule.height = 2;
    camera.transform.localPosition = {0, 0.6f, 0};
    controller.cam = Ref<Transform>(&camera.transform);
    controller.mouseLook.lockCursor = false;
    world.Step(5);  // settle on the floor
  }

  /// A trigger volume with `tag`, centred at `position`.
  SceneObject& Volume(std::string_view tag, Vector3 position, Vector3 size) {
    SceneObject& volume = world.Create(std::string(tag));
    volume.SetTag(tag);
    volume.SetLayer(layers::kIgnoreRaycast);
    volume.transform.localPosition = position;
    auto& box = volume.AddComponent<BoxCollider>();
    box.size = size;
    box.isTrigger = true;
    return volume;
  }

  float HorizontalSpeed() const {
    const Vector3 v = body.velocity();
    return std::sqrt(v.x * v.x + v.z * v.z);
  }

  World world{1.0f / 50.0f};  // one physics step per frame
  SceneObject& player = world.Create("Player");
  Rigidbody& body = player.AddComponent<Rigidbody>();
  CapsuleCollider& capsule = player.AddComponent<CapsuleCollider>();
  SceneObject& camera = world.Create("Camera", &player);
  RigidbodyFirstPersonController& controller =
      player.AddComponent<RigidbodyFirstPersonController>();
};

}  // namespace rw::testing
