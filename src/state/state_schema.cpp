#include "platform/schema.h"
#include "state/enable_graphics_menu.h"
#include "state/state_components.h"

namespace rw {

void EnableGraphicsMenu::Describe(Schema<EnableGraphicsMenu>& s) {
  s.Field("graphicsMenuPrefab", &EnableGraphicsMenu::graphicsMenuPrefab);
  s.Method("EnableGraphics", &EnableGraphicsMenu::EnableGraphics);
}

void RegisterStateComponents(ComponentRegistry& registry) {
  registry.Add<EnableGraphicsMenu>("EnableGraphicsMenu");
}

}  // namespace rw
