#include "support/shipped_yard.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/input/scripted_input.h"
#include "platform/ui/rect_transform.h"

namespace rw::testing {

ShippedYard::ShippedYard(Vector2 screenSize) : stage(world.scene(), screenSize) {
  if (auto error = stage.loader->LoadNow("Yard")) ADD_FAILURE() << error->message;
  player_ = world.scene().FindWithTag("Player");
  if (!player_) {
    ADD_FAILURE() << "the Yard has no player";
    player_ = &world.Create("Missing player");
  }
}

SceneObject& ShippedYard::Hud(std::string_view path) {
  const std::string full = "Player/HUD/" + std::string(path);
  if (SceneObject* found = world.scene().Find(full)) return *found;
  ADD_FAILURE() << "no HUD object " << full;
  return world.Create("Missing " + full);
}

Vector2 ShippedYard::Centre(std::string_view path) {
  const RectTransform* rect = Hud(path).GetComponent<RectTransform>();
  return rect ? rect->screenRect().center() : Vector2{-1, -1};
}

}  // namespace rw::testing
