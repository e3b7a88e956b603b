/*
 * Reaches the application through a scene: Of looks up the SceneApplication system and hands out
 * the application it holds, or null without one.
 */
#include "platform/application.h"

#include "platform/scene.h"

namespace rw {

Application::~Application() = default;

Application* Application::Of(const Scene& scene) {
  SceneApplication* lent = scene.FindSystem<SceneApplication>();
  return lent ? &lent->application() : nullptr;
}

RecordingApplication::RecordingApplication(std::string identifier)
    : identifier_(std::move(identifier)) {}

}  // namespace rw
