/*
 * Fills one component registry by passing it to each module's register function in turn, the
 * platform modules first and the game's own after them. Nothing is kept here: the registry belongs
 * to the caller, and every call adds to that same object.
 */
#include "app/game_components.h"

#include "ads/ads_components.h"
#include "controls/controls_components.h"
#include "level_events/barricade_components.h"
#include "daily_rewards/daily_rewards_components.h"
#include "level_events/level_events_components.h"
#include "menus/menus_components.h"
#include "platform/animation.h"
#include "platform/audio.h"
#include "platform/navigation.h"
#include "platform/physics.h"
#include "platform/rendering.h"
#include "platform/ui.h"
#include "player/player_components.h"
#include "state/state_components.h"
#include "waves/wave_components.h"
#include "weapons/weapon_components.h"
#include "zombies/zombie_components.h"

namespace rw {

// A new module needs its include above as well as a call in this list; without the call its
// component types never reach the registry that GameServices hands to the content library.
void RegisterGameComponents(ComponentRegistry& registry) {
  RegisterAnimationComponents(registry);
  RegisterAudioComponents(registry);
  RegisterNavigationComponents(registry);
  RegisterPhysicsComponents(registry);
  RegisterRenderingComponents(registry);
  RegisterUiComponents(registry);
  RegisterPlayerComponents(registry);
  RegisterWeaponComponents(registry);
  RegisterStateComponents(registry);
  RegisterControlsComponents(registry);
  RegisterZombieComponents(registry);
  RegisterWaveComponents(registry);
  RegisterLevelEventComponents(registry);
  RegisterMenusComponents(registry);
  RegisterAdsComponents(registry);
  RegisterBarricadeComponents(registry);
  RegisterDailyRewardsComponents(registry);
}

}  // namespace rw
