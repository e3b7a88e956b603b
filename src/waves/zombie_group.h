#pragma once

#include <vector>

#include "platform/scene.h"

namespace rw {

template <class T>
class Schema;

/// A trigger volume of a scripted level: the player entering it wakes the zombies placed
/// there and, when asked, kills and hides another group. It repeats on every entry.
class ZombieGroup : public Component {
 public:
  /// Zombies to wake.
  std::vector<Ref<SceneObject>> zombies;
  /// Zombies to kill and hide.
  std::vector<Ref<SceneObject>> zombiesToDisable;
  bool disableGroup = false;

  static void Describe(Schema<ZombieGroup>& s);

  void OnTriggerEnter(Collider& other) override;
};

/// Marks a hold-out section whose waves scripted events drive; it has no behaviour.
class ControlledWaveSpawner : public Component {
 public:
  static void Describe(Schema<ControlledWaveSpawner>&) {}
};

}  // namespace rw
