// Animator controllers as JSON, the form templates author them in:
//   {"parameters": [{"name": "Open", "type": "bool"}],
//    "defaultState": "Closed",
//    "states": [{"name": "Closed", "clip": {"length": 1, "loop": false, "tracks": [
//                  {"path": "Door", "property": "position", "keys": [[0, [0, 0, 0]]]}]},
//                "transitions": [{"to": "Open", "conditions": [{"parameter": "Open",
//                                 "mode": "if"}], "duration": 0.25}]}, ...],
//    "anyState": [...]}

#include <algorithm>
#include <cmath>
#include <set>

#include <nlohmann/json.hpp>

#include "platform/animation.h"
#include "platform/content/json_text.h"

namespace rw {
namespace {

using nlohmann::json;

class Reader {
 public:
  explicit Reader(std::string_view source) : source_(source) {}

  [[noreturn]] void Fail(const std::string& where, const std::string& what) const {
    throw AnimationContentError(std::string(source_) + ": " + (where.empty() ? "" : where + ": ") +
                                what);
  }

  /// Checks that `value` is an object with no fields beyond `allowed`.
  void Object(const json& value, const std::string& where,
              std::initializer_list<std::string_view> allowed) const {
    if (!value.is_object()) Fail(where, "must be an object");
    for (auto it = value.begin(); it != value.end(); ++it) {
      if (std::find(allowed.begin(), allowed.end(), it.key()) == allowed.end()) {
        Fail(Join(where, it.key()), "is not a field here");
      }
    }
  }

  const json* Field(const json& object, std::string_view name) const {
    auto found = object.find(name);
    return found == object.end() ? nullptr : &*found;
  }

  std::string String(const json& object, std::string_view name, const std::string& where,
                     bool required) const {
    const json* value = Field(object, name);
    if (!value) {
      if (required) Fail(Join(where, name), "is missing");
      return {};
    }
    if (!value->is_string()) Fail(Join(where, name), "must be text");
    return value->get<std::string>();
  }

  float Number(const json& object, std::string_view name, const std::string& where,
               float fallback) const {
    const json* value = Field(object, name);
    if (!value) return fallback;
    if (!value->is_number() || !std::isfinite(value->get<float>())) {
      Fail(Join(where, name), "must be a number within the range of floats (about 3.4e38)");
    }
    return value->get<float>();
  }

  bool Bool(const json& object, std::string_view name, const std::string& where,
            bool fallback) const {
    const json* value = Field(object, name);
    if (!value) return fallback;
    if (!value->is_boolean()) Fail(Join(where, name), "must be true or false");
    return value->get<bool>();
  }

  const json& List(const json& object, std::string_view name, const std::string& where) const {
    static const json kEmpty = json::array();
    const json* value = Field(object, name);
    if (!value) return kEmpty;
    if (!value->is_array()) Fail(Join(where, name), "must be a list");
    return *value;
  }

  template <class Enum>
  Enum Choice(const json& object, std::string_view name, const std::string& where, Enum fallback,
              std::initializer_list<std::pair<std::string_view, Enum>> choices) const {
    const json* value = Field(object, name);
    if (!value) return fallback;
    if (value->is_string()) {
      for (const auto& [text, choice] : choices) {
        if (text == value->get<std::string>()) return choice;
      }
    }
    std::string list;
    for (const auto& choice : choices) {
      list += (list.empty() ? "\"" : ", \"") + std::string(choice.first) + "\"";
    }
    Fail(Join(where, name), "must be one of " + list);
  }

  static std::string Join(const std::string& where, std::string_view name) {
    return where.empty() ? std::string(name) : where + "." + std::string(name);
  }
  static std::string Item(const std::string& where, std::size_t index) {
    return where + "[" + std::to_string(index) + "]";
  }

 private:
  std::string_view source_;
};

/// A key is [time, value]; the value is a number, a flag, or 1 to 4 numbers.
AnimationKey ReadKey(const Reader& r, const json& value, const std::string& where,
                     std::size_t components) {
  if (!value.is_array() || value.size() != 2 || !value[0].is_number()) {
    r.Fail(where, "a key is [time, value]");
  }
  AnimationKey key;
  key.time = value[0].get<float>();
  const json& v = value[1];
  if (v.is_boolean()) {
    key.value.x = v.get<bool>() ? 1.0f : 0.0f;
  } else if (v.is_number()) {
    key.value.x = v.get<float>();
  } else if (v.is_array() && !v.empty() && v.size() <= 4) {
    for (std::size_t i = 0; i < v.size(); ++i) {
      if (!v[i].is_number()) r.Fail(where, "the value's components must be numbers");
      key.value[static_cast<int>(i)] = v[i].get<float>();
    }
  } else {
    r.Fail(where, "the value must be a number, true/false or a list of 1 to 4 numbers");
  }
  if (components > 1 && !(v.is_array() && v.size() >= components)) {
    r.Fail(where, "the value must be a list of " + std::to_string(components) + " numbers");
  }
  return key;
}

std::vector<AnimationKey> ReadKeys(const Reader& r, const json& list, const std::string& where,
                                   std::size_t components) {
  std::vector<AnimationKey> keys;
  for (std::size_t i = 0; i < list.size(); ++i) {
    keys.push_back(ReadKey(r, list[i], Reader::Item(where, i), components));
  }
  return keys;
}

AnimationTrack ReadTrack(const Reader& r, const json& value, const std::string& where) {
  r.Object(value, where, {"path", "property", "keys"});
  AnimationTrack track;
  track.path = r.String(value, "path", where, false);
  const std::string property = r.String(value, "property", where, true);
  std::size_t components = 1;
  if (property == "position" || property == "rotation" || property == "scale") {
    track.property = property == "position"   ? AnimatedProperty::Position
                     : property == "rotation" ? AnimatedProperty::Rotation
                                              : AnimatedProperty::Scale;
    components = 3;
  } else if (property == "active") {
    track.property = AnimatedProperty::Active;
  } else if (property.find('.') != std::string::npos) {
    track.property = AnimatedProperty::Custom;
    track.customName = property;
  } else {
    r.Fail(Reader::Join(where, "property"),
           "must be \"position\", \"rotation\", \"scale\", \"active\" or a component property "
           "such as \"Image.color\"");
  }
  track.keys = ReadKeys(r, r.List(value, "keys", where), Reader::Join(where, "keys"), components);
  return track;
}

AnimationClip ReadClip(const Reader& r, const json& value, const std::string& where) {
  r.Object(value, where, {"length", "loop", "tracks", "rootMotion"});
  AnimationClip clip;
  clip.length = r.Number(value, "length", where, 1.0f);
  clip.loop = r.Bool(value, "loop", where, true);
  const json& tracks = r.List(value, "tracks", where);
  for (std::size_t i = 0; i < tracks.size(); ++i) {
    clip.tracks.push_back(ReadTrack(r, tracks[i], Reader::Item(Reader::Join(where, "tracks"), i)));
  }
  clip.rootMotion =
      ReadKeys(r, r.List(value, "rootMotion", where), Reader::Join(where, "rootMotion"), 3);
  return clip;
}

AnimatorTransition ReadTransition(const Reader& r, const json& value, const std::string& where) {
  r.Object(value, where,
           {"to", "conditions", "duration", "exitTime", "offset", "canTransitionToSelf"});
  AnimatorTransition transition;
  transition.destination = r.String(value, "to", where, true);
  const json& conditions = r.List(value, "conditions", where);
  for (std::size_t i = 0; i < conditions.size(); ++i) {
    const std::string at = Reader::Item(Reader::Join(where, "conditions"), i);
    const json& c = conditions[i];
    r.Object(c, at, {"parameter", "mode", "threshold"});
    AnimatorCondition condition;
    condition.parameter = r.String(c, "parameter", at, true);
    condition.mode = r.Choice(c, "mode", at, ConditionMode::If,
                              {{"if", ConditionMode::If},
                               {"ifNot", ConditionMode::IfNot},
                               {"greater", ConditionMode::Greater},
                               {"less", ConditionMode::Less},
                               {"equals", ConditionMode::Equals},
                               {"notEqual", ConditionMode::NotEqual}});
    condition.threshold = r.Number(c, "threshold", at, 0.0f);
    transition.conditions.push_back(condition);
  }
  transition.duration = r.Number(value, "duration", where, 0.1f);
  if (r.Field(value, "exitTime")) transition.exitTime = r.Number(value, "exitTime", where, 0);
  transition.offset = r.Number(value, "offset", where, 0.0f);
  transition.canTransitionToSelf = r.Bool(value, "canTransitionToSelf", where, false);
  return transition;
}

AnimatorState ReadState(const Reader& r, const json& value, const std::string& where) {
  r.Object(value, where, {"name", "clip", "speed", "transitions"});
  AnimatorState state;
  state.name = r.String(value, "name", where, true);
  if (const json* clip = r.Field(value, "clip")) {
    state.clip = ReadClip(r, *clip, Reader::Join(where, "clip"));
  }
  state.speed = r.Number(value, "speed", where, 1.0f);
  const json& transitions = r.List(value, "transitions", where);
  for (std::size_t i = 0; i < transitions.size(); ++i) {
    state.transitions.push_back(
        ReadTransition(r, transitions[i], Reader::Item(Reader::Join(where, "transitions"), i)));
  }
  return state;
}

}  // namespace

namespace {

// The base's states keep their transitions; a listed state brings a new clip and speed.
AnimatorController ReadDerived(const Reader& r, const json& document,
                               const BaseControllerReader& readBase) {
  r.Object(document, "", {"base", "states"});
  const std::string baseName = r.String(document, "base", "", true);
  if (!readBase) r.Fail("base", "is not allowed here: a base controller has no base of its own");
  AnimatorController controller = readBase(baseName);
  const json& states = r.List(document, "states", "");
  for (std::size_t i = 0; i < states.size(); ++i) {
    const std::string at = Reader::Item("states", i);
    r.Object(states[i], at, {"name", "clip", "speed"});
    const std::string name = r.String(states[i], "name", at, true);
    auto found = std::find_if(controller.states.begin(), controller.states.end(),
                              [&](const AnimatorState& state) { return state.name == name; });
    if (found == controller.states.end()) {
      r.Fail(Reader::Join(at, "name"),
             "the base \"" + baseName + "\" has no state \"" + name + "\"");
    }
    if (const json* clip = r.Field(states[i], "clip")) {
      found->clip = ReadClip(r, *clip, Reader::Join(at, "clip"));
    }
    found->speed = r.Number(states[i], "speed", at, found->speed);
  }
  return controller;
}

}  // namespace

AnimatorController ParseAnimatorController(std::string_view text, std::string_view source,
                                           const BaseControllerReader& readBase) {
  Reader r(source);
  content::JsonFault fault;
  std::optional<json> parsed = content::ParseJsonText(text, content::JsonShape::kPlain, fault);
  if (!parsed) r.Fail("", (fault.malformed ? "not valid JSON: " : "") + fault.Message());
  const json& document = *parsed;
  if (document.is_object() && document.contains("base")) {
    AnimatorController controller = ReadDerived(r, document, readBase);
    ValidateAnimatorController(controller, source);
    return controller;
  }
  r.Object(document, "", {"parameters", "defaultState", "states", "anyState"});
  AnimatorController controller;
  const json& parameters = r.List(document, "parameters", "");
  for (std::size_t i = 0; i < parameters.size(); ++i) {
    const std::string at = Reader::Item("parameters", i);
    r.Object(parameters[i], at, {"name", "type", "default"});
    AnimatorParameter parameter;
    parameter.name = r.String(parameters[i], "name", at, true);
    parameter.type = r.Choice(parameters[i], "type", at, AnimatorParameterType::Bool,
                              {{"bool", AnimatorParameterType::Bool},
                               {"trigger", AnimatorParameterType::Trigger},
                               {"int", AnimatorParameterType::Int},
                               {"float", AnimatorParameterType::Float}});
    if (const json* fallback = r.Field(parameters[i], "default")) {
      if (fallback->is_boolean()) {
        parameter.defaultValue = fallback->get<bool>() ? 1.0f : 0.0f;
      } else {
        parameter.defaultValue = r.Number(parameters[i], "default", at, 0.0f);
      }
    }
    controller.parameters.push_back(parameter);
  }
  controller.defaultState = r.String(document, "defaultState", "", false);
  const json& states = r.List(document, "states", "");
  for (std::size_t i = 0; i < states.size(); ++i) {
    controller.states.push_back(ReadState(r, states[i], Reader::Item("states", i)));
  }
  const json& anyState = r.List(document, "anyState", "");
  for (std::size_t i = 0; i < anyState.size(); ++i) {
    controller.anyStateTransitions.push_back(
        ReadTransition(r, anyState[i], Reader::Item("anyState", i)));
  }
  ValidateAnimatorController(controller, source);
  return controller;
}

}  // namespace rw
