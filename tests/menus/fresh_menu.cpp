/*
 * Opens the shipped menu scene and lets tests find, read and tap its objects by their path under
 * the canvas. Build comes first, because lookups and taps search the loaded scene. Taps and key
 * presses go through the stage's input, so they take the route a player's would.
 */
#include "fresh_menu.h"

#include <gtest/gtest.h>

#include "menus/game_manager.h"
#include "platform/ui.h"
#include "support/ui_taps.h"

namespace rw::testing {

std::string CanvasPath(std::string_view path) {
  return "Menu/Canvas/" + std::string(path);
}

FreshMenu::FreshMenu(bool freshStore, const std::filesystem::path& content)
    : shipped_(Input::kDefaultScreenSize, content), world(shipped_.world), stage(shipped_.stage) {
  // Emptied before Build opens the scene, so the menu's own set-up meets a store without entries.
  if (freshStore) stage.preferences.DeleteAll();
}

void FreshMenu::Build() {
  shipped_.Open();
  LeaveCalendar();
}

void FreshMenu::LeaveCalendar() {
  TapShown(world, *stage.input, "DailyRewards/MainPanel/LaterButton", 6);
}

void FreshMenu::Rebuild() {
  // Lets a load already under way finish first. Both waits give up after 600 frames, so a stuck
  // load can't hang the run.
  for (int frame = 0; frame < 600 && stage.loader->loading(); ++frame) world.Step();
  LoadThroughLoader(world.scene(), "MenuScene");
  for (int frame = 0; frame < 600 && GameManager::Instance->isLoading; ++frame) world.Step();
  world.Step();
  LeaveCalendar();
}

MenuManager& FreshMenu::menu() {
  SceneObject* object = world.scene().FindWithTag("MainMenu");
  EXPECT_NE(object, nullptr);
  return *object->GetComponent<MenuManager>();
}

SceneObject& FreshMenu::At(std::string_view path) {
  SceneObject* object = world.scene().Find(CanvasPath(path));
  EXPECT_NE(object, nullptr) << path;
  return *object;
}

bool FreshMenu::Shown(std::string_view path) {
  return At(path).activeInHierarchy();
}

std::string FreshMenu::TextAt(std::string_view path) {
  return At(path).GetComponent<Text>()->text;
}

bool FreshMenu::Tap(std::string_view path) {
  return TapShown(world, *stage.input, CanvasPath(path));
}

void FreshMenu::PressEscape() {
  stage.input->KeyPress(Key::Escape, world.scene().time().unscaledTime, 0.02);
  world.Step(3);
}

}  // namespace rw::testing
