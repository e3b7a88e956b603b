#pragma once

#include <string>

#include "platform/scene.h"

namespace rw::testing {

/// A scene for tests: objects built in code, frames stepped at a fixed frame time, and
/// the scene's random source at hand for queueing exact draws.
class World {
 public:
  explicit World(float frameTime = 1.0f / 60.0f, std::uint64_t seed = 1)
      : frameTime_(frameTime), scene_(seed) {}

  Scene& scene() { return scene_; }
  Random& random() { return scene_.random(); }
  const Time& time() const { return scene_.time(); }
  float frameTime() const { return frameTime_; }

  SceneObject& Create(std::string name, SceneObject* parent = nullptr) {
    return scene_.CreateObject(std::move(name), parent ? &parent->transform : nullptr);
  }
  template <class T>
  T& CreateWith(std::string name, SceneObject* parent = nullptr) {
    return Create(std::move(name), parent).AddComponent<T>();
  }

  /// Runs `frames` whole frames.
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) scene_.Step(frameTime_);
  }
  /// Runs as many frames as `seconds` of game time take at the current time scale.
  void StepSeconds(double seconds);

 private:
  float frameTime_;
  Scene scene_;
};

}  // namespace rw::testing
