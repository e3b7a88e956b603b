#pragma once

namespace rw {

class ComponentRegistry;

/// Registers the calendar and the calendar screen by name.
void RegisterDailyRewardsComponents(ComponentRegistry& registry);

}  // namespace rw
