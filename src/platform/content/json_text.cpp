#include "platform/content/json_text.h"

#include <vector>

#include "platform/content/failure.h"

namespace rw::content {
namespace {

using nlohmann::json;

/// One open object or list on the way down to the fault.
struct Frame {
  bool list = false;
  std::size_t begun = 0;  // values started so far, in a list
  std::string key;        // the key being read, in an object
  std::string name;       // its "name" and "type", when they came before the fault
  std::string type;
};

/// A second, reporting pass over a text the library refused: follows the path of keys
/// and indices down to the value at fault.
class Locator final : public nlohmann::json_sax<json> {
 public:
  bool null() override { return Value(); }
  bool boolean(bool) override { return Value(); }
  bool number_integer(number_integer_t) override { return Value(); }
  bool number_unsigned(number_unsigned_t) override { return Value(); }
  bool number_float(number_float_t, const string_t&) override { return Value(); }
  bool string(string_t& text) override {
    if (!frames.empty() && !frames.back().list) {
      if (frames.back().key == "name") frames.back().name = text;
      if (frames.back().key == "type") frames.back().type = text;
    }
    return Value();
  }
  bool binary(binary_t&) override { return Value(); }
  bool start_object(std::size_t) override { return Open(false); }
  bool key(string_t& text) override {
    frames.back().key = text;
    return true;
  }
  bool end_object() override { return Close(); }
  bool start_array(std::size_t) override { return Open(true); }
  bool end_array() override { return Close(); }
  bool parse_error(std::size_t position, const std::string& lastToken,
                   const nlohmann::detail::exception& error) override {
    failed = true;
    if (!frames.empty() && frames.back().list) ++frames.back().begun;  // the value at fault
    byte = position;
    token = lastToken;
    id = error.id;
    what = error.what();
    return false;
  }

  std::vector<Frame> frames;
  bool failed = false;
  std::size_t byte = 0;
  std::string token;
  int id = 0;
  std::string what;

 private:
  bool Value() {
    if (!frames.empty() && frames.back().list) ++frames.back().begun;
    return true;
  }
  bool Open(bool list) {
    Value();
    frames.push_back({list, 0, {}, {}, {}});
    return true;
  }
  bool Close() {
    frames.pop_back();
    return true;
  }
};

std::string KeyPath(const std::vector<Frame>& frames, std::size_t from) {
  std::string path;
  for (std::size_t i = from; i < frames.size(); ++i) {
    const Frame& frame = frames[i];
    if (frame.list) {
      if (frame.begun > 0) path += "[" + std::to_string(frame.begun - 1) + "]";
    } else if (!frame.key.empty()) {
      path += (path.empty() ? "" : ".") + frame.key;
    }
  }
  return path;
}

/// The place in the words of a scene or template file: `object "A/B", component "T",
/// field "f"`, as far as the path reaches.
std::string ContentPlace(const std::vector<Frame>& frames, bool scene) {
  enum class Role { kFile, kObjects, kObject, kComponents, kComponent };
  std::string objectPath, component, field;
  Role role = scene ? Role::kFile : Role::kObject;
  for (std::size_t i = 0; i < frames.size() && field.empty(); ++i) {
    const Frame& frame = frames[i];
    switch (role) {
      case Role::kFile:
        if (frame.key != "objects") return KeyPath(frames, 0);
        role = Role::kObjects;
        break;
      case Role::kObjects:
      case Role::kComponents:
        if (!frame.list) return KeyPath(frames, 0);
        role = role == Role::kObjects ? Role::kObject : Role::kComponent;
        break;
      case Role::kObject: {
        const std::string step = !frame.name.empty() ? frame.name
                                 : i > 0             ? "#" + std::to_string(frames[i - 1].begun - 1)
                                                     : std::string();
        if (!step.empty()) objectPath += (objectPath.empty() ? "" : "/") + step;
        if (frame.key == "children") {
          role = Role::kObjects;
        } else if (frame.key == "components") {
          role = Role::kComponents;
        } else {
          field = KeyPath(frames, i);
        }
        break;
      }
      case Role::kComponent:
        component = frame.type;
        field = frame.key == "fields" ? KeyPath(frames, i + 1) : KeyPath(frames, i);
        break;
    }
  }
  std::string place = objectPath.empty() ? std::string() : "object " + Quoted(objectPath);
  if (!component.empty()) place += ", component " + Quoted(component);
  if (!field.empty()) place += (place.empty() ? "field " : ", field ") + Quoted(field);
  return place;
}

/// A place deep in a nested file keeps its innermost end, where the fault is.
std::string Shortened(std::string place) {
  constexpr std::size_t kLongest = 200;
  if (place.size() <= kLongest) return place;
  return "..." + place.substr(place.size() - kLongest);
}

std::string WithoutPrefix(std::string what) {
  // "[json.exception.parse_error.101] parse error at line 2, column 3: syntax error ..."
  if (std::size_t colon = what.find(": "); colon != std::string::npos)
    return what.substr(colon + 2);
  if (std::size_t bracket = what.find("] "); bracket != std::string::npos) {
    return what.substr(bracket + 2);
  }
  return what;
}

constexpr int kNumberOverflow = 406;

}  // namespace

std::string JsonFault::Position() const {
  return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

std::string JsonFault::Message() const {
  return Position() + ": " + (where.empty() ? "" : where + ": ") + reason;
}

std::optional<json> ParseJsonText(std::string_view text, JsonShape shape, JsonFault& fault) {
  try {
    return json::parse(text);
  } catch (const json::exception& error) {
    Locator locator;
    json::sax_parse(text, &locator);
    if (!locator.failed) {
      fault = {1, 1, {}, WithoutPrefix(error.what()), true};
      return std::nullopt;
    }
    fault = JsonFault{};
    fault.malformed = locator.id != kNumberOverflow;
    // The library counts the byte after the fault: report the character the reader stopped
    // at, or where the number that overflowed starts.
    const std::size_t back = fault.malformed ? 1 : locator.token.size();
    const std::size_t offset =
        std::min(locator.byte >= back ? locator.byte - back : 0, text.size());
    for (std::size_t i = 0; i < offset; ++i) {
      if (text[i] == '\n') {
        ++fault.line;
        fault.column = 1;
      } else {
        ++fault.column;
      }
    }
    if (fault.malformed) {
      fault.reason = WithoutPrefix(locator.what);
    } else {
      fault.where = Shortened(shape == JsonShape::kPlain
                                  ? KeyPath(locator.frames, 0)
                                  : ContentPlace(locator.frames, shape == JsonShape::kScene));
      fault.reason = "the number " + locator.token + " is beyond the range of numbers";
    }
    return std::nullopt;
  }
}

}  // namespace rw::content
