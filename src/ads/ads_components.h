#pragma once

namespace rw {

class ComponentRegistry;

/// Registers the ad placements and the video overlay by name.
void RegisterAdsComponents(ComponentRegistry& registry);

}  // namespace rw
