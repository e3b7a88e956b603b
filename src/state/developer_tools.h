#pragma once

#include "platform/scene/scene_system.h"

namespace rw {

/// Present in a scene only when the run was started with --dev: unlocks developer keys
/// such as the progress reset. Normal runs never have it.
class DeveloperTools final : public SceneSystem {};

}  // namespace rw
