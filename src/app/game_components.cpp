#include "app/game_components.h"

#include "platform/animation.h"
#include "platform/audio.h"
#include "platform/navigation.h"
#include "platform/ui.h"

namespace rw {

void RegisterGameComponents(ComponentRegistry& registry) {
  RegisterNavigationComponents(registry);
  RegisterUiComponents(registry);
  RegisterAudioComponents(registry);
  RegisterAnimationComponents(registry);
}

}  // namespace rw
