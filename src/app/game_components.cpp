#include "app/game_components.h"

#include "platform/animation.h"
#include "platform/audio.h"
#include "platform/navigation.h"
#include "platform/ui.h"
#include "player/player_components.h"
#include "waves/wave_components.h"
#include "weapons/weapon_components.h"
#include "zombies/zombie_components.h"

namespace rw {

void RegisterGameComponents(ComponentRegistry& registry) {
  RegisterNavigationComponents(registry);
  RegisterUiComponents(registry);
  RegisterAudioComponents(registry);
  RegisterAnimationComponents(registry);
  RegisterPlayerComponents(registry);
  RegisterWeaponComponents(registry);
  RegisterZombieComponents(registry);
  RegisterWaveComponents(registry);
}

}  // namespace rw
