/*
 * Loads the menu scene into a test world and drives it by object path, recording a test failure
 * when a load or lookup goes wrong.
 */
#include "support/shipped_menu.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/ui.h"

namespace rw::testing {

ShippedMenu::ShippedMenu(Vector2 screenSize, const std::filesystem::path& content)
    : stage(world.scene(), screenSize, content) {}

// A load error is recorded without ending the test, and the first frame still runs.
void ShippedMenu::Open() {
  if (auto error = stage.loader->LoadNow("MenuScene")) ADD_FAILURE() << error->message;
  world.Step();
}

SceneObject& ShippedMenu::Object(std::string_view path) {
  if (SceneObject* found = world.scene().Find(path)) return *found;
  ADD_FAILURE() << "no object " << path;
  // A fresh empty object keeps the returned reference valid, so the test can go on after the
  // failure.
  return world.Create("Missing " + std::string(path));
}

bool ShippedMenu::Shown(std::string_view path) {
  SceneObject& object = Object(path);
  if (!object.activeInHierarchy()) return false;
  // A screen hidden by its canvas keeps its objects active.
  for (Transform* at = &object.transform; at; at = at->parent()) {
    // The walk starts at the object itself, so one disabled canvas there or on an ancestor is
    // enough to hide it.
    if (const Canvas* canvas = at->object().GetComponent<Canvas>(); canvas && !canvas->enabled) {
      return false;
    }
  }
  return true;
}

void ShippedMenu::Press(std::string_view path) {
  const RectTransform* rect = Object(path).GetComponent<RectTransform>();
  // ASSERT leaves only Press; the calling test goes on without a tap.
  ASSERT_NE(rect, nullptr) << path;
  stage.input->Tap(0, rect->screenRect().center(), world.time().unscaledTime, 0.05);
  world.Step(6);
}

DailyCalendar& ShippedMenu::calendar() {
  DailyCalendar* found = Object("DailyRewards").GetComponent<DailyCalendar>();
  if (!found) ADD_FAILURE() << "the calendar screen has no calendar";
  return *found;
}

DailyRewardsScreen& ShippedMenu::screen() {
  DailyRewardsScreen* found = Object("DailyRewards").GetComponent<DailyRewardsScreen>();
  if (!found) ADD_FAILURE() << "the calendar screen has no DailyRewardsScreen";
  return *found;
}

}  // namespace rw::testing
