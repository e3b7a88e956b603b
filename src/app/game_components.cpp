#include "app/game_components.h"

#include "platform/animation.h"
#include "platform/audio.h"
#include "platform/navigation.h"

namespace rw {

void RegisterGameComponents(ComponentRegistry& registry) {
  RegisterNavigationComponents(registry);
  RegisterAudioComponents(registry);
  RegisterAnimationComponents(registry);
}

}  // namespace rw
