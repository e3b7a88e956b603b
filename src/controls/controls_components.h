#pragma once

namespace rw {

class ComponentRegistry;

/// Registers the body controller, look control, joysticks and touch buttons by name.
void RegisterControlsComponents(ComponentRegistry& registry);

}  // namespace rw
