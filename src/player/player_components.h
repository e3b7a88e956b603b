#pragma once

#include "platform/schema.h"

namespace rw {

/// Player.
void RegisterPlayerComponents(ComponentRegistry& registry);

}  // namespace rw
