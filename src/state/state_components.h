#pragma once

namespace rw {

class ComponentRegistry;

/// Registers the level start-up and the in-level settings button by name.
void RegisterStateComponents(ComponentRegistry& registry);

}  // namespace rw
