/*
 * Holds the fixed tables that tie axis and button names to keys and mouse inputs, and finds
 * entries by exact, case-sensitive name. Input stores its eased values by position in kAxes, so an
 * index from FindAxis serves both.
 */
#include "platform/input/bindings.h"

#include <set>
#include <string>

#include "platform/log.h"

namespace rw::input_bindings {
namespace {

constexpr Key kNone = Key::Unknown;

constexpr std::array kAxes{
    Axis{"Horizontal", AxisSource::Keys, {Key::A, Key::Left}, {Key::D, Key::Right}},
    Axis{"Vertical", AxisSource::Keys, {Key::S, Key::Down}, {Key::W, Key::Up}},
    Axis{"Mouse X", AxisSource::MouseX},
    Axis{"Mouse Y", AxisSource::MouseY},
    Axis{"Mouse ScrollWheel", AxisSource::ScrollWheel},
};

// Any one of the listed keys or the mouse button is enough. kNone fills an unused slot, which
// Input skips.
constexpr std::array kButtons{
    Button{"Sprint", {Key::LeftShift, Key::RightShift}, std::nullopt},
    Button{"Fire1", {Key::LeftControl, kNone}, MouseButton::Left},
    Button{"Fire2", {Key::LeftAlt, kNone}, MouseButton::Right},
    Button{"Fire3", {kNone, kNone}, MouseButton::Middle},
    Button{"Jump", {Key::Space, kNone}, std::nullopt},
    Button{"Cancel", {Key::Escape, kNone}, std::nullopt},
    Button{"Submit", {Key::Enter, kNone}, std::nullopt},
};

}  // namespace

std::span<const Axis> Axes() {
  return kAxes;
}

int FindAxis(std::string_view name) {
  for (std::size_t i = 0; i < kAxes.size(); ++i) {
    if (kAxes[i].name == name) return static_cast<int>(i);
  }
  return -1;
}

const Button* FindButton(std::string_view name) {
  for (const Button& button : kButtons) {
    if (button.name == name) return &button;
  }
  return nullptr;
}

void ReportUnknown(std::string_view what, std::string_view name) {
  // Shared by the whole process, so a name asked for every frame is logged once. The kind is part
  // of the key: "axis:Dash" and "button:Dash" are reported separately.
  static std::set<std::string, std::less<>> reported;
  std::string key = std::string(what) + ":" + std::string(name);
  if (!reported.insert(key).second) return;
  log::Error("input: no " + std::string(what) + " named \"" + std::string(name) + "\"");
}

}  // namespace rw::input_bindings
