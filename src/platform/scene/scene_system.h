#pragma once

namespace rw {

class SceneObject;

/// An engine service that takes part in the frame: input, UI events, physics,
/// animation, rendering. Each hook runs at its numbered step of the frame
/// (docs/architecture.md), system by system in the order they were added.
class SceneSystem {
 public:
  virtual ~SceneSystem() = default;

  virtual void PollInput() {}        ///< step 1
  virtual void DeliverUiEvents() {}  ///< step 2
  /// Inside step 3, once per fixed step, after the components' physics ticks.
  virtual void StepPhysics(float fixedDeltaTime) { (void)fixedDeltaTime; }
  virtual void Animate() {}  ///< step 6
  virtual void Render() {}   ///< step 8
  /// The object is being taken down; its components still exist.
  virtual void OnObjectRemoved(SceneObject& object) { (void)object; }
};

}  // namespace rw
