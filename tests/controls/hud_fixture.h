#pragma once

#include <gtest/gtest.h>

#include "platform/ui_fixture.h"

namespace rw::testing {

/// A 1920x1080 HUD (one UI unit per pixel) with scripted input, for the touch controls.
class HudTest : public ::testing::Test {
 protected:
  /// A rectangle centred at `centre` UI units from its parent's centre.
  RectTransform& Centred(std::string name, Vector2 centre, Vector2 size,
                         RectTransform* parent = nullptr) {
    RectTransform& rect = CreateUiObject(ui.scene(), std::move(name), parent ? parent : &canvas());
    rect.anchoredPosition = centre;
    rect.sizeDelta = size;
    return rect;
  }
  RectTransform& canvas() { return ui.canvasRect(); }

  /// Queues for the next frame.
  double now() const { return ui.world.time().unscaledTime; }
  void Step(int frames = 1) { ui.world.Step(frames); }

  UiWorld ui;
};

}  // namespace rw::testing
