/*
 * Describes the two state components by name and registers them, keeping the schema headers out of
 * their own sources.
 */
#include "platform/rendering/render_assets.h"
#include "platform/schema.h"
#include "state/enable_graphics_menu.h"
#include "state/player_initilization.h"
#include "state/state_components.h"

namespace rw {

// The created screen and firstEnable have no entry; EnableGraphics manages both at run time.
void EnableGraphicsMenu::Describe(Schema<EnableGraphicsMenu>& s) {
  s.Field("graphicsMenuPrefab", &EnableGraphicsMenu::graphicsMenuPrefab);
  s.Method("EnableGraphics", &EnableGraphicsMenu::EnableGraphics);
}

void PlayerInitilization::Describe(Schema<PlayerInitilization>& s) {
  s.Field("postProccessing", &PlayerInitilization::postProccessing);
  s.Field("lights", &PlayerInitilization::lights);
  // Listed so that it can be called by name with a level.
  s.Method("SetGraphicsQuality", &PlayerInitilization::SetGraphicsQuality);
}

void RegisterStateComponents(ComponentRegistry& registry) {
  registry.Add<PlayerInitilization>("PlayerInitilization");
  registry.Add<EnableGraphicsMenu>("EnableGraphicsMenu");
}

}  // namespace rw
