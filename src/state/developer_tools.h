#pragma once

#include "platform/scene.h"

namespace rw {

/// Present in a scene only when the run was started with --dev: unlocks developer keys
/// such as the progress reset. Normal runs never have it.
class DeveloperTools final : public SceneSystem {
 public:
  static DeveloperTools* Of(const Scene& scene) { return scene.FindSystem<DeveloperTools>(); }
};

}  // namespace rw
