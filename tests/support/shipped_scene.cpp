/*
 * Loads a named map, finds its player by tag and plays it through taps at the centres of HUD
 * objects, recording failures while keeping every returned reference usable.
 */
#include "support/shipped_scene.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/input/scripted_input.h"
#include "platform/ui/rect_transform.h"
#include "player/player.h"

namespace rw::testing {

ShippedScene::ShippedScene(std::string_view name) : stage(world.scene()) {
  if (auto error = stage.loader->LoadNow(std::string(name))) ADD_FAILURE() << error->message;
  player_ = world.scene().FindWithTag("Player");
  if (!player_) {
    ADD_FAILURE() << name << " has no player";
    player_ = &world.Create("Missing player");
  }
  // The first frame runs only after the player has been looked up.
  world.Step();
}

Player& ShippedScene::vitals() {
  Player* found = player_->GetComponent<Player>();
  if (!found) {
    ADD_FAILURE() << "the player has no Player";
    // Adding the component gives later checks something to read after the failure.
    found = &player_->AddComponent<Player>();
  }
  return *found;
}

SceneObject& ShippedScene::At(std::string_view path) {
  if (SceneObject* found = world.scene().Find(path)) return *found;
  ADD_FAILURE() << "no object " << path;
  return world.Create("Missing " + std::string(path));
}

Vector2 ShippedScene::Centre(std::string_view path) {
  const RectTransform* rect = At("Player/HUD/" + std::string(path)).GetComponent<RectTransform>();
  return rect ? rect->screenRect().center() : Vector2{-1, -1};
}

void ShippedScene::PutPlayerAt(Vector3 feet) {
  // The 5 cm lift starts the feet just above the ground instead of touching it.
  player_->transform.SetPosition(feet + Vector3{0, 0.05f, 0});
  StepSeconds(0.1);
}

void ShippedScene::Tap(std::string_view path, int finger) {
  input().Tap(finger, Centre(path), now(), 0.05);
  // At the default frame time and time scale 1 this is 9 frames.
  StepSeconds(0.15);
}

}  // namespace rw::testing
