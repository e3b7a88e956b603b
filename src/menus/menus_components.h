#pragma once

namespace rw {

class ComponentRegistry;

/// Registers the loader, its label and the start menu by name.
void RegisterMenusComponents(ComponentRegistry& registry);

}  // namespace rw
