#pragma once

#include "platform/schema.h"

namespace rw {

/// Zombie.
void RegisterZombieComponents(ComponentRegistry& registry);

}  // namespace rw
