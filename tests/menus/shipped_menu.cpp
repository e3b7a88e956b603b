/*
 * Loads the menu scene into a test world and reaches its objects by canvas path, for reading and
 * tapping. Build or Rebuild has to run before menu, At and the calls built on At, because those
 * dereference what they find in the scene.
 */
#include "shipped_menu.h"

#include <gtest/gtest.h>

#include "menus/game_manager.h"
#include "platform/ui.h"
#include "support/ui_taps.h"

namespace rw::testing {

std::string CanvasPath(std::string_view path) {
  return "Menu/Canvas/" + std::string(path);
}

ShippedMenu::ShippedMenu(bool freshStore, const std::filesystem::path& content)
    : stage(world.scene(), Input::kDefaultScreenSize, content) {
  if (freshStore) stage.preferences.DeleteAll();
}

void ShippedMenu::Build() {
  // The assertion returns from Build alone, so a failed load skips the first frame while the
  // calling test goes on.
  const auto failure = stage.loader->LoadNow("MenuScene");
  ASSERT_FALSE(failure.has_value()) << failure->message;
  world.Step();
}

void ShippedMenu::Rebuild() {
  // A load still under way finishes first; the cap of 600 frames keeps a stuck one from hanging
  // the test.
  for (int frame = 0; frame < 600 && stage.loader->loading(); ++frame) world.Step();
  LoadThroughLoader(world.scene(), "MenuScene");
  for (int frame = 0; frame < 600 && GameManager::Instance->isLoading; ++frame) world.Step();
  world.Step();
}

MenuManager& ShippedMenu::menu() {
  SceneObject* object = world.scene().FindWithTag("MainMenu");
  EXPECT_NE(object, nullptr);
  return *object->GetComponent<MenuManager>();
}

SceneObject& ShippedMenu::At(std::string_view path) {
  SceneObject* object = world.scene().Find(CanvasPath(path));
  EXPECT_NE(object, nullptr) << path;
  return *object;
}

bool ShippedMenu::Shown(std::string_view path) {
  return At(path).activeInHierarchy();
}

std::string ShippedMenu::TextAt(std::string_view path) {
  return At(path).GetComponent<Text>()->text;
}

bool ShippedMenu::Tap(std::string_view path) {
  return TapShown(world, *stage.input, CanvasPath(path));
}

void ShippedMenu::PressEscape() {
  stage.input->KeyPress(Key::Escape, world.scene().time().unscaledTime, 0.02);
  world.Step(3);
}

}  // namespace rw::testing
