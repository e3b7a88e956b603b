#pragma once

#include <string>
#include <vector>

#include "platform/input/scripted_input.h"
#include "platform/ui.h"
#include "support/world.h"

namespace rw::testing {

/// Writes every pointer event it receives as "<object> <kind> <pointer id>".
class PointerLog : public Component {
 public:
  explicit PointerLog(std::vector<std::string>& lines) : lines_(lines) {}

  void OnPointerDown(PointerEvent& e) override { Write("down", e); }
  void OnPointerUp(PointerEvent& e) override { Write("up", e); }
  void OnPointerClick(PointerEvent& e) override { Write("click", e); }
  void OnDrag(PointerEvent& e) override {
    Write("drag", e);
    lastDrag = e;
  }
  void OnPointerEnter(PointerEvent& e) override { Write("enter", e); }
  void OnPointerExit(PointerEvent& e) override { Write("exit", e); }

  PointerEvent lastDrag;

 private:
  void Write(const char* kind, const PointerEvent& e) {
    lines_.push_back(object().name + " " + kind + " " + std::to_string(e.pointerId));
  }
  std::vector<std::string>& lines_;
};

/// A 1920x1080 screen with a canvas at scale 1, scripted input and the event system.
class UiWorld {
 public:
  explicit UiWorld(Vector2 screen = {1920, 1080})
      : input(ScriptedInput::Install(world.scene(), screen)),
        events(EventSystem::Install(world.scene())),
        canvas(CreateCanvas(world.scene(), "Canvas")) {}

  Scene& scene() { return world.scene(); }
  RectTransform& canvasRect() { return *canvas.GetComponent<RectTransform>(); }

  /// An element whose bottom-left corner sits at `min` (UI units from the parent's
  /// bottom-left) with the given size.
  template <class G = Image>
  G& Element(std::string name, Vector2 min, Vector2 size, RectTransform* parent = nullptr) {
    RectTransform& rect = CreateUiObject(scene(), std::move(name), parent ? parent : &canvasRect());
    rect.anchorMin = rect.anchorMax = {0, 0};
    rect.pivot = {0, 0};
    rect.anchoredPosition = min;
    rect.sizeDelta = size;
    return rect.object().AddComponent<G>();
  }
  PointerLog& Logged(Component& element) {
    return element.object().AddComponent<PointerLog>(lines);
  }
  std::vector<std::string> TakeLines() {
    std::vector<std::string> taken;
    taken.swap(lines);
    return taken;
  }

  World world;
  ScriptedInput& input;
  EventSystem& events;
  Canvas& canvas;
  std::vector<std::string> lines;
};

}  // namespace rw::testing
