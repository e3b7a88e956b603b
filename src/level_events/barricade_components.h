#pragma once

namespace rw {

class ComponentRegistry;

/// Adds Barricade.
void RegisterBarricadeComponents(ComponentRegistry& registry);

}  // namespace rw
