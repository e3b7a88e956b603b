#include "app/game_components.h"

#include "platform/navigation.h"
#include "platform/physics.h"

namespace rw {

void RegisterGameComponents(ComponentRegistry& registry) {
  RegisterNavigationComponents(registry);
  RegisterPhysicsComponents(registry);
}

}  // namespace rw
