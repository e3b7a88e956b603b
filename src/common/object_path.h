#pragma once

// Naming objects the way content and reports do: by the names from a top-level object down.

#include <string>
#include <string_view>

#include "platform/scene.h"

namespace rw {

/// "Player/Body/Arms": the names from the top-level object down.
std::string ObjectPath(const SceneObject& object);

/// `root` or the first object below it, depth first, with this name; null when none has it.
SceneObject* FindNamed(SceneObject& root, std::string_view name);

}  // namespace rw
