#include "app/game_components.h"

#include "platform/navigation.h"
#include "platform/rendering.h"

namespace rw {

void RegisterGameComponents(ComponentRegistry& registry) {
  RegisterNavigationComponents(registry);
  RegisterRenderingComponents(registry);
}

}  // namespace rw
