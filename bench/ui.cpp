// Costs of the UI on a HUD-sized tree: raycasts, a frame of pointer events with two fingers
// dragging, and painting every element.

#include <benchmark/benchmark.h>

#include "platform/input/scripted_input.h"
#include "platform/rendering/renderer.h"
#include "platform/scene.h"
#include "platform/ui.h"

namespace rw {
namespace {

// A canvas of panels, each with a background image, a label and a few buttons.
void BuildHud(Scene& scene, int panels) {
  // Each panel adds five objects: itself, a label and three buttons. An argument of 50 therefore
  // means 250 elements under the canvas, 200 of them with an Image.
  Canvas& canvas = CreateCanvas(scene, "HUD");
  RectTransform& root = *canvas.GetComponent<RectTransform>();
  for (int p = 0; p < panels; ++p) {
    RectTransform& panel = CreateUiObject(scene, "Panel", &root);
    // Ten panels to a row, 150 apart across and 100 between rows: panel 23 lands at (-250, -200).
    // At 140 by 90 they leave gaps of 10.
    panel.anchoredPosition = {float(p % 10) * 150 - 700, float(p / 10) * 100 - 400};
    panel.sizeDelta = {140, 90};
    panel.object().AddComponent<Image>();
    RectTransform& label = CreateUiObject(scene, "Label", &panel);
    label.object().AddComponent<Text>().text = "ZOMBIES 12";
    for (int b = 0; b < 3; ++b) {
      RectTransform& button = CreateUiObject(scene, "Button", &panel);
      button.sizeDelta = {30, 30};
      // Offsets of -40, 0 and 40 keep the 30-wide buttons from overlapping.
      button.anchoredPosition = {float(b) * 40 - 40, -20};
      button.object().AddComponent<Image>();
      button.object().AddComponent<Button>();
    }
  }
}

void BM_RaycastAll(benchmark::State& state) {
  Scene scene;
  BuildHud(scene, static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(RaycastAll(scene, {960, 540}));
  // The complexity fit uses the number of panels as N, not the number of elements.
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_RaycastAll)->Arg(10)->Arg(50)->Arg(100)->Complexity();

void BM_FrameWithTwoFingersDragging(benchmark::State& state) {
  Scene scene;
  ScriptedInput& input = ScriptedInput::Install(scene);
  EventSystem::Install(scene);
  BuildHud(scene, static_cast<int>(state.range(0)));
  input.TouchDown(0, {300, 300});
  input.TouchDown(1, {1500, 400});
  // Handles both presses before timing starts, so the measured frames contain only moves of
  // fingers already down.
  scene.Step(1.0f / 60);
  float x = 0;
  for (auto _ : state) {
    // Runs up to 101 and then returns to 0, so both positions change in every frame and the drag
    // stays within a short stretch of the screen.
    x = x > 100 ? 0 : x + 1;
    input.TouchMove(0, {300 + x, 300});
    input.TouchMove(1, {1500 - x, 400});
    scene.Step(1.0f / 60);
  }
}
BENCHMARK(BM_FrameWithTwoFingersDragging)->Arg(50);

void BM_PaintHud(benchmark::State& state) {
  Scene scene;
  BuildHud(scene, static_cast<int>(state.range(0)));
  NullBackend painter;
  UiPass pass(scene);
  for (auto _ : state) {
    // Each pass paints the whole tree again between BeginUi and EndUi, at the same 1920 by 1080
    // size.
    painter.BeginUi(1920, 1080);
    pass.Paint(painter, 1920, 1080);
    painter.EndUi();
  }
}
BENCHMARK(BM_PaintHud)->Arg(50);

}  // namespace
}  // namespace rw

BENCHMARK_MAIN();
