#pragma once

namespace rw {

class ComponentRegistry;

/// Adds the objective steps, the end of a level, the distance prompt, the screen marker
/// and the spinning rotor.
void RegisterLevelEventComponents(ComponentRegistry& registry);

}  // namespace rw
