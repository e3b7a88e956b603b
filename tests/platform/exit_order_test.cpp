// Objects the program keeps in statics (a benchmark's level, a tool's scene) are torn down
// after every thread-local object of the main thread; what their teardown uses must still
// be there.

#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/physics.h"
#include "platform/scene.h"

namespace rw {
namespace {

TEST(ExitOrder, ASceneInAStaticIsTornDownCleanlyAtExit) {
  EXPECT_EXIT(
      {
        static Scene scene;
        for (int i = 0; i < 50; ++i) {
          SceneObject& body = scene.CreateObject("Body");
          body.AddComponent<Rigidbody>().isKinematic = true;
          SceneObject& shape = scene.CreateObject("Shape", &body.transform);
          shape.AddComponent<BoxCollider>();
        }
        scene.Step(0.02f);
        std::exit(0);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace rw
