/*
 * Walks the player into a group of zombies of each kind and measures how near their drawn meshes
 * come to the camera. The smallest distance over all the frames must stay above twice the near
 * plane, so that no body is cut open in view.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <glm/geometric.hpp>
#include <limits>
#include <stdexcept>
#include <string>

#include "platform/content.h"
#include "platform/physics.h"
#include "platform/rendering.h"
#include "support/shipped_yard.h"

namespace rw::testing {
namespace {

// Metres from `point` to the nearest drawn part of `root` (its meshes' boxes).
float Clearance(const SceneObject& root, Vector3 point) {
  // Stays at the largest float when nothing is drawn, so such an object never lowers the minimum.
  float nearest = std::numeric_limits<float>::max();
  for (const MeshFilter* filter : root.GetComponentsInChildren<MeshFilter>()) {
    if (!filter->mesh || !filter->object().activeInHierarchy()) continue;
    const Transform& part = filter->transform();
    // In the part's own space its box is aligned to the axes, so clamping the point gives the
    // nearest point of the box.
    const Vector3 local = Vector3(part.worldToLocal() * Vector4(point, 1));
    const Vector3 inside = glm::clamp(local, filter->mesh->boundsMin, filter->mesh->boundsMax);
    // Clamping changed nothing, so the point is inside the box.
    if (inside == local) return 0;
    // Measured back in world space, so a scaled part still gives metres.
    nearest =
        std::min(nearest, glm::distance(Vector3(part.localToWorld() * Vector4(inside, 1)), point));
  }
  return nearest;
}

TEST(CameraClearance, WalkingIntoAnyZombieKeepsItsBodyOutOfTheCameraNearPlane) {
  for (const char* kind : {"zombies/walker", "zombies/runner", "zombies/bloater", "zombies/brute",
                           "zombies/butcher"}) {
    SCOPED_TRACE(kind);
    ShippedYard yard;
    yard.input().touchScreen = false;
    yard.Step(10);
    ContentResult<TemplateRef> loaded = yard.stage.content.LoadTemplate(kind);
    ASSERT_TRUE(loaded.ok()) << loaded.error().message;
    const Vector3 ahead = yard.player().transform.position() + Vector3{0, 0, 1.6f};
    Instantiate(yard.world.scene(), loaded.value(), ahead, Euler(0, 180, 0));
    // Two more stand to either side and 0.6 further off, so the player meets a group and not a
    // single body.
    for (float side : {-0.7f, 0.7f}) {
      Instantiate(yard.world.scene(), loaded.value(), ahead + Vector3{side, 0, 0.6f},
                  Euler(0, 180, 0));
    }
    // Brings the newly placed zombies' colliders up to date before the walk begins.
    PhysicsWorld::Of(yard.world.scene()).SyncTransforms();
    const Camera* camera = Camera::main(yard.world.scene());
    ASSERT_NE(camera, nullptr);

    yard.input().KeyDown(Key::W, yard.now());
    float closest = std::numeric_limits<float>::max();
    for (int frame = 0; frame < 250; ++frame) {
      yard.Step();
      // Sampled after every frame, since the closest moment may come in the middle of the walk.
      for (SceneObject* each : yard.world.scene().FindAllWithTag("Zombie")) {
        closest = std::min(closest, Clearance(*each, camera->transform().position()));
      }
    }
    yard.input().KeyUp(Key::W, yard.now());
    EXPECT_GT(closest, 2 * camera->nearClipPlane);
  }
}

}  // namespace
}  // namespace rw::testing
