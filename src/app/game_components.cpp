#include "app/game_components.h"

#include "platform/navigation.h"

namespace rw {

void RegisterGameComponents(ComponentRegistry& registry) {
  RegisterNavigationComponents(registry);
}

}  // namespace rw
