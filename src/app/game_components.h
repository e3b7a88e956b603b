#pragma once

#include "platform/schema.h"

namespace rw {

/// Adds every component type that scene and template files can name: each module's
/// Register<Module>Components, called from this one place.
void RegisterGameComponents(ComponentRegistry& registry);

}  // namespace rw
