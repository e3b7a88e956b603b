#include "app/game_components.h"

#include "platform/navigation.h"
#include "platform/ui.h"

namespace rw {

void RegisterGameComponents(ComponentRegistry& registry) {
  RegisterNavigationComponents(registry);
  RegisterUiComponents(registry);
}

}  // namespace rw
