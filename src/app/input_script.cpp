#include "app/input_script.h"

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/log.h"
#include "platform/ui.h"

namespace rw {
namespace {

using Json = nlohmann::json;

// A finger id well above what a hand puts down, so presses never steal a scripted finger.
constexpr int kPressFinger = 9;

struct Fault {
  std::string message;
};

Vector2 ReadPoint(const Json& value, const std::string& field) {
  if (!value.is_array() || value.size() != 2 || !value[0].is_number() || !value[1].is_number()) {
    throw Fault{"'" + field + "' must be [x, y] in pixels"};
  }
  return {value[0].get<float>(), value[1].get<float>()};
}

double ReadSeconds(const Json& event, const char* field, double fallback) {
  if (!event.contains(field)) return fallback;
  const Json& value = event[field];
  if (!value.is_number() || value.get<double>() < 0) {
    throw Fault{std::string("'") + field + "' must be a number of seconds, >= 0"};
  }
  return value.get<double>();
}

int ReadFinger(const Json& event) {
  if (!event.contains("finger")) return 0;
  const Json& value = event["finger"];
  if (!value.is_number_integer() || value.get<int>() < 0 || value.get<int>() >= kPressFinger) {
    throw Fault{"'finger' must be a whole number from 0 to " + std::to_string(kPressFinger - 1)};
  }
  return value.get<int>();
}

MouseButton ReadButton(const Json& event) {
  const std::string name = event.value("button", std::string("left"));
  if (name == "left") return MouseButton::Left;
  if (name == "right") return MouseButton::Right;
  if (name == "middle") return MouseButton::Middle;
  throw Fault{"'button' must be \"left\", \"right\" or \"middle\", not \"" + name + "\""};
}

void ReadEvent(const Json& event, InputScript& script) {
  if (!event.is_object()) throw Fault{"an event must be an object"};
  const double at = ReadSeconds(event, "at", 0);
  if (event.contains("key")) {
    if (!event["key"].is_string()) throw Fault{"'key' must be a key name such as \"R\""};
    const std::string name = event["key"].get<std::string>();
    std::optional<Key> key = KeyFromName(name);
    if (!key) throw Fault{"unknown key \"" + name + "\""};
    const double hold = ReadSeconds(event, "hold", 0);
    script.events.push_back({at, {.kind = InputEvent::Kind::KeyDown, .key = *key}});
    script.events.push_back({at + hold, {.kind = InputEvent::Kind::KeyUp, .key = *key}});
  } else if (event.contains("tap")) {
    const Vector2 point = ReadPoint(event["tap"], "tap");
    const int finger = ReadFinger(event);
    const double hold = ReadSeconds(event, "hold", 0);
    script.events.push_back(
        {at, {.kind = InputEvent::Kind::TouchDown, .fingerId = finger, .position = point}});
    script.events.push_back(
        {at + hold, {.kind = InputEvent::Kind::TouchUp, .fingerId = finger, .position = point}});
  } else if (event.contains("touch")) {
    const std::string phase = event["touch"].is_string() ? event["touch"].get<std::string>() : "";
    InputEvent::Kind kind;
    if (phase == "down") {
      kind = InputEvent::Kind::TouchDown;
    } else if (phase == "move") {
      kind = InputEvent::Kind::TouchMove;
    } else if (phase == "up") {
      kind = InputEvent::Kind::TouchUp;
    } else {
      throw Fault{"'touch' must be \"down\", \"move\" or \"up\""};
    }
    if (!event.contains("position")) throw Fault{"a touch needs 'position'"};
    script.events.push_back({at,
                             {.kind = kind,
                              .fingerId = ReadFinger(event),
                              .position = ReadPoint(event["position"], "position")}});
  } else if (event.contains("drag")) {
    const Json& drag = event["drag"];
    if (!drag.is_object() || !drag.contains("from") || !drag.contains("to")) {
      throw Fault{"'drag' must be {\"from\": [x, y], \"to\": [x, y], \"seconds\": s}"};
    }
    script.drags.push_back({at, ReadFinger(event), ReadPoint(drag["from"], "drag.from"),
                            ReadPoint(drag["to"], "drag.to"), ReadSeconds(drag, "seconds", 0)});
  } else if (event.contains("mouse")) {
    const std::string what = event["mouse"].is_string() ? event["mouse"].get<std::string>() : "";
    if (!event.contains("position")) throw Fault{"a mouse event needs 'position'"};
    const Vector2 point = ReadPoint(event["position"], "position");
    InputScript::Mouse::Action action;
    if (what == "down") {
      action = InputScript::Mouse::Action::kDown;
    } else if (what == "up") {
      action = InputScript::Mouse::Action::kUp;
    } else if (what == "move") {
      action = InputScript::Mouse::Action::kMove;
    } else {
      throw Fault{"'mouse' must be \"down\", \"up\" or \"move\""};
    }
    script.mice.push_back({at, action, ReadButton(event), point});
  } else if (event.contains("press")) {
    if (!event["press"].is_string() || event["press"].get<std::string>().empty()) {
      throw Fault{"'press' must be the path of a UI object, such as \"Menu/PlayButton\""};
    }
    script.presses.push_back({at, event["press"].get<std::string>()});
  } else {
    throw Fault{"an event needs one of 'key', 'tap', 'touch', 'drag', 'mouse' or 'press'"};
  }
}

}  // namespace

std::variant<InputScript, std::string> ParseInputScript(const std::string& text,
                                                        const std::string& label) {
  Json document;
  try {
    document = Json::parse(text);
  } catch (const Json::parse_error& error) {
    return label + ": not JSON: " + error.what();
  }
  if (!document.is_object() || !document.contains("events") || !document["events"].is_array()) {
    return label + ": expected {\"events\": [...]}";
  }
  InputScript script;
  if (document.contains("device")) {
    const Json& device = document["device"];
    if (device == "touch") {
      script.touchScreen = true;
    } else if (device == "keyboardAndMouse") {
      script.touchScreen = false;
    } else {
      return label + ": 'device' must be \"touch\" or \"keyboardAndMouse\"";
    }
  }
  const Json& events = document["events"];
  for (std::size_t i = 0; i < events.size(); ++i) {
    try {
      ReadEvent(events[i], script);
    } catch (const Fault& fault) {
      return label + ": event " + std::to_string(i) + ": " + fault.message;
    } catch (const Json::exception& error) {
      return label + ": event " + std::to_string(i) + ": " + error.what();
    }
  }
  std::stable_sort(script.presses.begin(), script.presses.end(),
                   [](const ScriptedPress& a, const ScriptedPress& b) { return a.at < b.at; });
  return script;
}

std::variant<InputScript, std::string> ReadInputScript(const std::filesystem::path& file) {
  std::ifstream in(file);
  if (!in) return file.string() + ": cannot be read";
  std::ostringstream text;
  text << in.rdbuf();
  return ParseInputScript(text.str(), file.string());
}

InputScriptPlayer::InputScriptPlayer(Scene& scene, ScriptedInput& input, InputScript script)
    : scene_(scene), input_(input), presses_(std::move(script.presses)) {
  input_.touchScreen = script.touchScreen;
  for (const auto& [at, event] : script.events) input_.Queue(event, at);
  // Through the backend's mouse, so moves carry their motion as the device's would.
  for (const InputScript::Mouse& mouse : script.mice) {
    switch (mouse.action) {
      case InputScript::Mouse::Action::kDown:
        input_.MouseDown(mouse.button, mouse.position, mouse.at);
        break;
      case InputScript::Mouse::Action::kUp:
        input_.MouseUp(mouse.button, mouse.position, mouse.at);
        break;
      case InputScript::Mouse::Action::kMove:
        input_.MouseMoveTo(mouse.position, mouse.at);
        break;
    }
  }
  for (const InputScript::Drag& drag : script.drags) {
    input_.Drag(drag.finger, drag.from, drag.to, drag.at, drag.seconds);
  }
}

void InputScriptPlayer::PollInput() {
  const double now = scene_.time().unscaledTime;
  for (; nextPress_ < presses_.size() && presses_[nextPress_].at <= now; ++nextPress_) {
    const ScriptedPress& press = presses_[nextPress_];
    SceneObject* target = scene_.Find(press.path);
    RectTransform* rect = target ? target->GetComponent<RectTransform>() : nullptr;
    if (!rect || !target->activeInHierarchy()) {
      log::Error("input script: no visible UI object \"" + press.path + "\" to press at " +
                 std::to_string(press.at) + " s");
      continue;
    }
    input_.Tap(kPressFinger, rect->screenRect().center(), now);
  }
}

}  // namespace rw
