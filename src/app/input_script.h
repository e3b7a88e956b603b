#pragma once

// Timed input for black-box runs, read from a JSON file (format in the README):
//
//   {"device": "touch", "events": [
//     {"at": 0.5, "key": "W", "hold": 2.0},
//     {"at": 1.0, "tap": [960, 540]},
//     {"at": 1.2, "touch": "down", "finger": 0, "position": [300, 250]},
//     {"at": 1.5, "drag": {"from": [1400, 500], "to": [1600, 500], "seconds": 0.5}},
//     {"at": 2.0, "mouse": "down", "button": "right", "position": [960, 540]},
//     {"at": 3.0, "press": "Player/HUD/Playing/ReloadButton"}
//   ]}
//
// Times are seconds of real (unscaled) time since the start; positions are screen pixels
// with the origin at the bottom-left.

#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "platform/input.h"
#include "platform/input/scripted_input.h"
#include "platform/scene.h"

namespace rw {

/// A UI press by object path: resolved when it is due, so it finds the button wherever
/// the layout put it by then.
struct ScriptedPress {
  double at = 0;
  std::string path;
};

/// The events of a script: device events go to the backend at once (it holds them until
/// their time); presses wait in `presses`.
struct InputScript {
  std::vector<std::pair<double, InputEvent>> events;
  struct Drag {
    double at;
    int finger;
    Vector2 from, to;
    double seconds;
  };
  std::vector<Drag> drags;
  /// Lifted `hold` seconds after they land, but never in the frame they land in.
  struct Tap {
    double at;
    int finger;
    Vector2 position;
    double hold;
  };
  std::vector<Tap> taps;
  struct Mouse {
    enum class Action { kDown, kUp, kMove };
    double at;
    Action action;
    MouseButton button;
    Vector2 position;
  };
  std::vector<Mouse> mice;
  std::vector<ScriptedPress> presses;
  /// The device the run stands for: a phone's touch screen unless the script says
  /// "device": "keyboardAndMouse", which starts levels in the keyboard-and-mouse controls.
  bool touchScreen = true;
};

/// Scripts longer than this are refused: a typo in the path (a device, a log) must not
/// be read into memory whole.
inline constexpr std::size_t kInputScriptMaxBytes = 64 * 1024 * 1024;

/// The script in `file`, or the message naming the file, the event and the field at fault.
/// Only regular files up to kInputScriptMaxBytes are read; unknown fields are refused.
std::variant<InputScript, std::string> ReadInputScript(const std::filesystem::path& file);
/// The same for script text; `label` names it in messages.
std::variant<InputScript, std::string> ParseInputScript(const std::string& text,
                                                        const std::string& label);

/// Plays a script into the scene's scripted input: queues its device events and, frame by
/// frame, taps the UI objects its presses name at their rectangles' centres. Taps and
/// presses lift as a finger does, on a later frame than they land.
class InputScriptPlayer final : public SceneSystem {
 public:
  InputScriptPlayer(Scene& scene, ScriptedInput& input, InputScript script);

  void PollInput() override;

 private:
  Scene& scene_;
  ScriptedInput& input_;
  std::vector<ScriptedPress> presses_;  // in time order
  std::size_t nextPress_ = 0;
};

}  // namespace rw
