#pragma once

namespace rw {

class ComponentRegistry;

/// Adds the wave managers, rooms, zombie groups, the boss display and the controlled-wave
/// marker.
void RegisterWaveComponents(ComponentRegistry& registry);

}  // namespace rw
