/*
 * Turns a JSON script of timed input into device events and UI presses, and plays them into a
 * scene. ReadInputScript loads the file within a size limit and passes its text to
 * ParseInputScript, which builds the document through TrackingReader, checks its outer shape and
 * lets ReadEvent sort each event into one of the lists of an InputScript. A mistake inside an
 * event is thrown and comes back as a message with the label and the event's index.
 * InputScriptPlayer queues the device events when it is constructed but holds presses back until
 * they are due, because only then does it look up where their targets are.
 */
#include "app/input_script.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <limits>
#include <nlohmann/json.hpp>
#include <string_view>

#include "platform/log.h"
#include "platform/ui.h"

namespace rw {
namespace {

using Json = nlohmann::json;

// A finger id well above what a hand puts down, so presses never steal a scripted finger.
constexpr int kPressFinger = 9;

// Thrown by the reading helpers below and caught in ParseInputScript, which puts the label and the
// event's index in front. The message therefore needs to name only the field or value at fault.
struct Fault {
  std::string message;
};

// The fields each kind of event may carry besides its action; anything else is a typing
// mistake that would otherwise be ignored without a word. Unused places stay empty.
using FieldNames = std::array<std::string_view, 3>;
// The action is itself a key of the event, and its value is the action's main argument: in {"at":
// 1, "tap": [960, 540]} the action is "tap" and "at" is one of its fields.
struct EventFields {
  std::string_view action;
  FieldNames fields;
};
// A new action needs a row here and its own branch in ReadEvent, where the last branch takes
// whatever the earlier ones left as a press. A row has room for three fields; more means widening
// FieldNames.
constexpr EventFields kEventFields[] = {
    {"key", {"at", "hold"}},
    {"tap", {"at", "finger", "hold"}},
    {"touch", {"at", "finger", "position"}},
    {"drag", {"at", "finger"}},
    {"mouse", {"at", "button", "position"}},
    {"press", {"at"}},
};
constexpr FieldNames kDragFields = {"from", "to", "seconds"};

// An empty key is refused before the lookup, because the unused places in `fields` are empty too
// and would match it. `where` is put before the key in the message, so a stray "speed" inside a
// drag is reported as 'drag.speed'.
void RefuseUnknownFields(const Json& object, const FieldNames& fields, std::string_view action,
                         const std::string& where) {
  for (const auto& [key, value] : object.items()) {
    const bool known = !key.empty() && (key == action || std::find(fields.begin(), fields.end(),
                                                                   key) != fields.end());
    if (!known) throw Fault{"unknown field '" + where + key + "'"};
  }
}

/// The event's one action; refuses an event with none or with more than one.
const EventFields& ActionOf(const Json& event) {
  const EventFields* found = nullptr;
  // The loop goes on after a match, which is how a second action is noticed: with both "key" and
  // "tap" present, "tap" is reached with `found` already set. The returned reference points into
  // the constant table, so it stays valid.
  for (const EventFields& kind : kEventFields) {
    if (!event.contains(kind.action)) continue;
    if (found) {
      throw Fault{"has both '" + std::string(found->action) + "' and '" + std::string(kind.action) +
                  "'; an event does exactly one thing"};
    }
    found = &kind;
  }
  if (!found) {
    throw Fault{"an event needs one of 'key', 'tap', 'touch', 'drag', 'mouse' or 'press'"};
  }
  return *found;
}

// Compares as double before anything is narrowed: 1e39 is a valid double but lies beyond the
// largest float, about 3.4e38, and converting it would be undefined.
bool FitsFloat(const Json& value) {
  return value.is_number() &&
         std::abs(value.get<double>()) <= double{std::numeric_limits<float>::max()};
}

Vector2 ReadPoint(const Json& value, const std::string& field) {
  if (!value.is_array() || value.size() != 2 || !FitsFloat(value[0]) || !FitsFloat(value[1])) {
    throw Fault{"'" + field + "' must be [x, y] in pixels"};
  }
  return {value[0].get<float>(), value[1].get<float>()};
}

// A missing field gives `fallback`; a field that is present must be a number and not negative, and
// zero is accepted.
double ReadSeconds(const Json& event, const char* field, double fallback) {
  if (!event.contains(field)) return fallback;
  // The library does not allow [] with a missing key on a const object, so the test for presence
  // has to come first. The same goes for the other fields read from an event.
  const Json& value = event[field];
  if (!value.is_number() || value.get<double>() < 0) {
    throw Fault{std::string("'") + field + "' must be a number of seconds, >= 0"};
  }
  return value.get<double>();
}

// Accepts 0 to 8, one below kPressFinger, and gives 0 when the field is absent. An unsigned number
// too large for 64 signed bits turns negative in the conversion and is refused by the test for
// that.
int ReadFinger(const Json& event) {
  if (!event.contains("finger")) return 0;
  const Json& value = event["finger"];
  // Compared wide: a large id must not wrap into a small one.
  if (!value.is_number_integer() || value.get<std::int64_t>() < 0 ||
      value.get<std::int64_t>() >= kPressFinger) {
    throw Fault{"'finger' must be a whole number from 0 to " + std::to_string(kPressFinger - 1)};
  }
  return value.get<int>();
}

// A "button" that is not a string makes `value` throw the library's own type error, which
// ParseInputScript catches beside Fault. The field is checked for moves as well, though the player
// uses it only for down and up.
MouseButton ReadButton(const Json& event) {
  const std::string name = event.value("button", std::string("left"));
  if (name == "left") return MouseButton::Left;
  if (name == "right") return MouseButton::Right;
  if (name == "middle") return MouseButton::Middle;
  throw Fault{"'button' must be \"left\", \"right\" or \"middle\", not \"" + name + "\""};
}

// Appends what one event means to the matching list of `script`. ActionOf has made sure that
// exactly one action is present, so the order of the branches does not affect the result.
void ReadEvent(const Json& event, InputScript& script) {
  if (!event.is_object()) throw Fault{"an event must be an object"};
  const EventFields& kind = ActionOf(event);
  RefuseUnknownFields(event, kind.fields, kind.action, "");
  // The nested object has its own set of names. A "drag" that is not an object is passed over here
  // and refused in its branch below.
  if (event.contains("drag") && event["drag"].is_object()) {
    RefuseUnknownFields(event["drag"], kDragFields, "", "drag.");
  }
  const double at = ReadSeconds(event, "at", 0);
  if (event.contains("key")) {
    if (!event["key"].is_string()) throw Fault{"'key' must be a key name such as \"R\""};
    const std::string name = event["key"].get<std::string>();
    std::optional<Key> key = KeyFromName(name);
    if (!key) throw Fault{"unknown key \"" + name + "\""};
    const double hold = ReadSeconds(event, "hold", 0);
    // One key event becomes two device events: "at" 0.5 with "hold" 2.0 goes down at 0.5 and up at
    // 2.5. Without a hold both carry the same time, and the press is still listed before the
    // release.
    script.events.push_back({at, {.kind = InputEvent::Kind::KeyDown, .key = *key}});
    script.events.push_back({at + hold, {.kind = InputEvent::Kind::KeyUp, .key = *key}});
  } else if (event.contains("tap")) {
    const Vector2 point = ReadPoint(event["tap"], "tap");
    const int finger = ReadFinger(event);
    script.taps.push_back({at, finger, point, ReadSeconds(event, "hold", 0)});
  } else if (event.contains("touch")) {
    // A value that is not a string ends at the same message as an unknown word instead of raising
    // a type error.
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
  } else {
    // Only a press can get here, as the five other actions have been handled above, so "press" is
    // known to be present.
    if (!event["press"].is_string() || event["press"].get<std::string>().empty()) {
      throw Fault{"'press' must be the path of a UI object, such as \"Menu/PlayButton\""};
    }
    script.presses.push_back({at, event["press"].get<std::string>()});
  }
}

/// Builds the document like the plain reader does and keeps track of where it is, so an
/// error the JSON reader raises (a number out of range) names the event and the field like
/// the script's own checks do.
class TrackingReader {
 public:
  // The parser writes into `document`, which must outlive this reader. Passing false turns off its
  // exceptions, so a failure comes back as a false return value and a message in `error()`.
  explicit TrackingReader(Json& document) : dom_(document, false) {}

  // Each callback for a value notes the position first and then forwards to the parser that builds
  // the document. Returning false stops the parse; the position helpers themselves always return
  // true.
  bool null() { return Value() && dom_.null(); }
  bool boolean(bool value) { return Value() && dom_.boolean(value); }
  bool number_integer(Json::number_integer_t value) {
    return Value() && dom_.number_integer(value);
  }
  bool number_unsigned(Json::number_unsigned_t value) {
    return Value() && dom_.number_unsigned(value);
  }
  bool number_float(Json::number_float_t value, const std::string& text) {
    return Value() && dom_.number_float(value, text);
  }
  bool string(std::string& value) { return Value() && dom_.string(value); }
  bool binary(Json::binary_t& value) { return Value() && dom_.binary(value); }
  bool start_object(std::size_t size) { return Open(false) && dom_.start_object(size); }
  bool start_array(std::size_t size) { return Open(true) && dom_.start_array(size); }
  bool end_object() { return Close() && dom_.end_object(); }
  bool end_array() { return Close() && dom_.end_array(); }
  // The depth counts open containers: 1 in the outer object, 2 in the list of events, 3 in an
  // event, 4 in a drag's object. Inside a drag, "from" turns `field_` from "drag" into
  // "drag.from"; the next key, "to", cuts it back at the dot and makes it "drag.to".
  bool key(std::string& name) {
    if (depth_ == 1) topKey_ = name;
    if (inEvents_ && depth_ == 3) field_ = name;
    if (inEvents_ && depth_ == 4) field_ = field_.substr(0, field_.find('.')) + "." + name;
    return dom_.key(name);
  }
  // A syntax error carries its own position in the text. Other errors, such as a number out of
  // range, do not name the event, so Where supplies it.
  bool parse_error(std::size_t, const std::string&, const Json::exception& error) {
    const bool syntax = dynamic_cast<const Json::parse_error*>(&error) != nullptr;
    error_ = syntax ? "not JSON: " + std::string(error.what()) : Where() + ReaderMessage(error);
    return false;
  }

  const std::string& error() const { return error_; }

 private:
  /// The reader's message without its "[json.exception...] " prefix.
  static std::string ReaderMessage(const Json::exception& error) {
    const std::string what = error.what();
    const std::size_t end = what.find("] ");
    return end == std::string::npos ? what : what.substr(end + 2);
  }

  /// "event 3: 'at': ", or empty outside the list of events.
  std::string Where() const {
    if (!inEvents_) return {};
    // Directly in the list, the failing value is the next event; deeper, the current one.
    const std::size_t index = depth_ == 2 ? started_ : started_ - 1;
    // Events count from zero, as in ParseInputScript: inside the third one `started_` is 3 and the
    // index is 2. Directly in the list `field_` may still hold a name from the event before, so it
    // is left out.
    const bool named = depth_ > 2 && !field_.empty();
    return "event " + std::to_string(index) + ": " + (named ? "'" + field_ + "': " : "");
  }

  // A plain value directly in the list counts as an event too, which keeps the index equal to the
  // position in the array.
  bool Value() {
    if (inEvents_ && depth_ == 2) StartEvent();
    return true;
  }
  bool Open(bool array) {
    if (inEvents_ && depth_ == 2) StartEvent();
    // Tested before the depth goes up, while the array is still a value of the outer object. An
    // array called "events" deeper down does not count as the list.
    if (depth_ == 1 && array && topKey_ == "events") inEvents_ = true;
    ++depth_;
    return true;
  }
  bool Close() {
    --depth_;
    // Back at depth 1 the list has ended, so errors in what follows are not blamed on its last
    // event.
    if (depth_ == 1) inEvents_ = false;
    return true;
  }
  void StartEvent() {
    ++started_;
    field_.clear();
  }

  nlohmann::detail::json_sax_dom_parser<Json> dom_;
  int depth_ = 0;
  std::string topKey_;
  bool inEvents_ = false;
  std::size_t started_ = 0;
  std::string field_;
  std::string error_;
};

}  // namespace

// Stops at the first problem and returns its message, so a caller gets either a complete script or
// no script at all.
std::variant<InputScript, std::string> ParseInputScript(const std::string& text,
                                                        const std::string& label) {
  Json document;
  TrackingReader reader(document);
  if (!Json::sax_parse(text, &reader)) return label + ": " + reader.error();
  if (!document.is_object() || !document.contains("events") || !document["events"].is_array()) {
    return label + ": expected {\"events\": [...]}";
  }
  for (const auto& [key, value] : document.items()) {
    if (key != "events" && key != "device") {
      return label + ": unknown field '" + key + "' beside \"events\"";
    }
  }
  InputScript script;
  if (document.contains("device")) {
    const Json& device = document["device"];
    // A "device" of another JSON type equals neither string and is refused like an unknown name.
    // Without the field the script keeps its default of a touch screen.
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
  // PollInput stops at the first press that is not yet due, so the list has to be in time order: a
  // press at 3 s listed before one at 1 s would hold the earlier one back. The stable sort keeps
  // the script's order for equal times.
  std::stable_sort(script.presses.begin(), script.presses.end(),
                   [](const ScriptedPress& a, const ScriptedPress& b) { return a.at < b.at; });
  return script;
}

std::variant<InputScript, std::string> ReadInputScript(const std::filesystem::path& file) {
  const std::string name = file.string();
  // Not blocking, so a pipe or a device is refused instead of waited on.
  const int descriptor = open(name.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (descriptor < 0) return name + ": cannot be read";
  // Closes the descriptor on each return below, the refusals included.
  struct Closer {
    int descriptor;
    ~Closer() { close(descriptor); }
  } closer{descriptor};
  struct stat status {};
  // Asks about the open descriptor and not the path, so the type and size belong to the very file
  // that is read, even if the path is replaced meanwhile.
  if (fstat(descriptor, &status) != 0) return name + ": cannot be read: " + std::strerror(errno);
  if (!S_ISREG(status.st_mode)) return name + ": not a regular file";
  if (status.st_size > static_cast<off_t>(kInputScriptMaxBytes)) {
    return name + ": larger than " + std::to_string(kInputScriptMaxBytes) + " bytes";
  }
  std::string text;
  char buffer[1 << 16];
  for (;;) {
    const ssize_t got = read(descriptor, buffer, sizeof buffer);
    // A signal interrupted the call before it read anything, so the read is simply tried again.
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return name + ": cannot be read: " + std::strerror(errno);
    if (got == 0) break;
    // The file may have grown since it was measured.
    if (text.size() + static_cast<std::size_t>(got) > kInputScriptMaxBytes) {
      return name + ": larger than " + std::to_string(kInputScriptMaxBytes) + " bytes";
    }
    text.append(buffer, static_cast<std::size_t>(got));
  }
  return ParseInputScript(text, name);
}

// Only the presses are moved out of `script`; its other lists are still whole for the loops below.
// Each device event is queued here with its own time, whatever order the script lists them in.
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
  for (const InputScript::Tap& tap : script.taps) {
    input_.TapLikeAFinger(tap.finger, tap.position, tap.at, tap.hold);
  }
  for (const InputScript::Drag& drag : script.drags) {
    input_.Drag(drag.finger, drag.from, drag.to, drag.at, drag.seconds);
  }
}

// Runs on unscaled time, so presses come due even when game time is slowed or stopped. Every press
// due by now is handled in this frame, and the index moves on whether or not its target was found:
// a missing object is logged once and not tried again.
void InputScriptPlayer::PollInput() {
  const double now = scene_.time().unscaledTime;
  for (; nextPress_ < presses_.size() && presses_[nextPress_].at <= now; ++nextPress_) {
    const ScriptedPress& press = presses_[nextPress_];
    SceneObject* target = scene_.Find(press.path);
    RectTransform* rect = target ? target->GetComponent<RectTransform>() : nullptr;
    // `rect` is null when `target` is, so the second test never reaches a null target.
    if (!rect || !target->activeInHierarchy()) {
      log::Error("input script: no visible UI object \"" + press.path + "\" to press at " +
                 std::to_string(press.at) + " s");
      continue;
    }
    // The tap is timed at `now` and not at the press's own time: a press due at 1.000 s and first
    // seen in a frame at 1.010 s lands at 1.010 s, where the rectangle was measured.
    input_.TapLikeAFinger(kPressFinger, rect->screenRect().center(), now);
  }
}

}  // namespace rw
