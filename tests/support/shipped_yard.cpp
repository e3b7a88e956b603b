/*
 * Loads the Yard without stepping it and finds its player, HUD objects and visible texts for
 * tests.
 */
#include "support/shipped_yard.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/input/scripted_input.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

namespace rw::testing {

SceneObject* ShownText(SceneObject& root, std::string_view text) {
  if (const Text* label = root.GetComponent<Text>()) {
    // The whole text must match, and a label with zero alpha counts as hidden even while its
    // object is active.
    if (label->text == text && label->color.a > 0 && root.activeInHierarchy()) return &root;
  }
  // Depth-first in child order, so of several equal labels the first one in the hierarchy is
  // returned.
  for (SceneObject* child : root.transform.children()) {
    if (SceneObject* found = ShownText(*child, text)) return found;
  }
  return nullptr;
}

ShippedYard::ShippedYard(Vector2 screenSize) : stage(world.scene(), screenSize) {
  if (auto error = stage.loader->LoadNow("Yard")) ADD_FAILURE() << error->message;
  player_ = world.scene().FindWithTag("Player");
  if (!player_) {
    ADD_FAILURE() << "the Yard has no player";
    player_ = &world.Create("Missing player");
  }
}

SceneObject& ShippedYard::Hud(std::string_view path) {
  // An empty path must not leave a trailing slash, so it names the HUD itself.
  const std::string full = path.empty() ? "Player/HUD" : "Player/HUD/" + std::string(path);
  if (SceneObject* found = world.scene().Find(full)) return *found;
  ADD_FAILURE() << "no HUD object " << full;
  return world.Create("Missing " + full);
}

Vector2 ShippedYard::Centre(std::string_view path) {
  const RectTransform* rect = Hud(path).GetComponent<RectTransform>();
  // An object without a RectTransform gives (-1, -1) instead of failing the test.
  return rect ? rect->screenRect().center() : Vector2{-1, -1};
}

}  // namespace rw::testing
