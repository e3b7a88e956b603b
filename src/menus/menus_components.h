#pragma once

namespace rw {

class ComponentRegistry;

/// Registers the loader, its label, the menu and its parts by name.
void RegisterMenusComponents(ComponentRegistry& registry);

}  // namespace rw
