#pragma once

// The desktop mapping of the named axes and buttons.

#include <array>
#include <optional>
#include <span>
#include <string_view>

#include "platform/input.h"

namespace rw::input_bindings {

enum class AxisSource : std::uint8_t { Keys, MouseX, MouseY, ScrollWheel };

struct Axis {
  std::string_view name;
  AxisSource source;
  std::array<Key, 2> negative{};  ///< Key::Unknown marks an unused entry
  std::array<Key, 2> positive{};
};

struct Button {
  std::string_view name;
  std::array<Key, 2> keys{};
  std::optional<MouseButton> mouse;
};

std::span<const Axis> Axes();
/// Index into Axes(), or -1.
int FindAxis(std::string_view name);
const Button* FindButton(std::string_view name);
/// Logs the unknown name the first time it is asked for.
void ReportUnknown(std::string_view what, std::string_view name);

}  // namespace rw::input_bindings
