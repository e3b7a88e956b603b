/*
 * Checks authored JSON against a field's declared type and, given a target address, writes the
 * converted value there. Read switches on the type's kind and calls itself for the parts of
 * records and lists, handing a null target down while checking. Checking has to come first: it
 * fills scope.templates through the loader, and writing looks templates up there and finds scene
 * objects through built_. A fault comes back as a ValueError whose place is put together on the
 * way out of the nested calls, which leaves the caller to decide whether to go on.
 */
#include "platform/content/value_reader.h"

#include <cmath>
#include <limits>

#include "platform/content/failure.h"
#include "platform/content/references.h"

namespace rw::content {
namespace {

using nlohmann::json;

// The place stays empty here; Nested fills it in as the error passes out through lists and
// records.
ValueError Expected(const std::string& what, const json& value) {
  return {ContentError::Kind::kInvalid, "", "expected " + what + ", got " + Describe(value)};
}

std::optional<ValueError> Error(std::string text) {
  return ValueError{ContentError::Kind::kInvalid, "", std::move(text)};
}

/// A number a float can hold: past about 3.4e38 it would become infinity.
bool FloatNumber(const json& value) {
  // The type test must come first, because get<float>() throws on a value that is not a number or
  // a boolean.
  return value.is_number() && std::isfinite(value.get<float>());
}

// Needs an integer in the JSON itself, so 2.0 is refused. The unsigned test catches values that
// wrap when read as int64: 18446744073709551615 would turn into -1 and pass both range tests.
bool IntNumber(const json& value) {
  return value.is_number_integer() &&
         value.get<std::int64_t>() >= std::numeric_limits<int>::min() &&
         value.get<std::int64_t>() <= std::numeric_limits<int>::max() &&
         !(value.is_number_unsigned() &&
           value.get<std::uint64_t>() > std::uint64_t(std::numeric_limits<int>::max()));
}

/// `size` numbers into `out`; false when the value is not such an array.
bool ReadNumbers(const json& value, std::size_t size, float* out) {
  // The size is compared before anything is written, so a wrong length leaves `out` untouched. A
  // bad element further on leaves the earlier numbers in `out`, which callers therefore use only
  // after success.
  if (!value.is_array() || value.size() != size) return false;
  for (std::size_t i = 0; i < size; ++i) {
    if (!FloatNumber(value[i])) return false;
    out[i] = value[i].get<float>();
  }
  return true;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

/// "#rrggbb" or "#rrggbbaa".
bool ReadHexColor(const std::string& text, Vector4& out) {
  if ((text.size() != 7 && text.size() != 9) || text[0] != '#') return false;
  float channels[4] = {1, 1, 1, 1};
  // Seven characters give i = 0 to 2 and leave alpha at 1; nine also give i = 3. For "#ff8000" the
  // pairs are 255, 128 and 0, so the colour is about (1, 0.502, 0, 1).
  for (std::size_t i = 0; i * 2 + 1 < text.size(); ++i) {
    const int high = HexDigit(text[1 + i * 2]);
    const int low = HexDigit(text[2 + i * 2]);
    if (high < 0 || low < 0) return false;
    channels[i] = float(high * 16 + low) / 255.0f;
  }
  out = {channels[0], channels[1], channels[2], channels[3]};
  return true;
}

std::optional<ValueError> ReadCurve(const json& value, void* target) {
  const char* shape =
      "a curve: a list of keys [time, value] or [time, value, inTangent, outTangent]";
  if (!value.is_array()) return Expected(shape, value);
  std::vector<Keyframe> keys;
  for (const json& key : value) {
    // A key of two numbers keeps zero for both tangents. Trying size 2 first does not disturb a
    // key of four, since the size test fails before any write.
    float numbers[4] = {0, 0, 0, 0};
    if (!ReadNumbers(key, 2, numbers) && !ReadNumbers(key, 4, numbers)) {
      return Expected(shape, key);
    }
    keys.push_back({numbers[0], numbers[1], numbers[2], numbers[3]});
  }
  // Assigned once every key has been read, so a bad key leaves the target's old curve whole. An
  // empty list gives a curve made from no keys.
  if (target) *static_cast<Curve*>(target) = Curve(std::move(keys));
  return std::nullopt;
}

std::optional<ValueError> ReadLayerMask(const json& value, void* target) {
  const char* shape = "a layer mask: a list of layers 0 to 31, or the bit pattern";
  LayerMask mask;
  // A non-negative number is accepted whether the JSON value stores it as signed or unsigned. It
  // is read as 64 bits so that 4294967296 is refused below instead of being cut down to 0.
  if (value.is_number_unsigned() || (value.is_number_integer() && value.get<std::int64_t>() >= 0)) {
    const auto bits = value.get<std::uint64_t>();
    if (bits > std::numeric_limits<std::uint32_t>::max()) return Expected(shape, value);
    mask.bits = static_cast<std::uint32_t>(bits);
  } else if (value.is_array()) {
    for (const json& layer : value) {
      // Checking the range before the shift keeps the shift count valid. An unsigned value too
      // large for int64 wraps to a negative number and is refused as well.
      if (!layer.is_number_integer() || layer.get<std::int64_t>() < 0 ||
          layer.get<std::int64_t>() >= kLayerCount) {
        return Expected(shape, layer);
      }
      // The list [0, 3] gives 1 | 8 = 9. A layer listed twice sets the same bit again and changes
      // nothing.
      mask.bits |= std::uint32_t{1} << layer.get<int>();
    }
  } else {
    return Expected(shape, value);
  }
  if (target) *static_cast<LayerMask*>(target) = mask;
  return std::nullopt;
}

// Matches the exact name, case included. The names passed over are gathered on the way, so that a
// miss can list every choice.
std::optional<ValueError> ReadEnum(const ValueType& type, const json& value, void* target) {
  std::string names;
  for (const EnumEntry& entry : type.enumEntries) {
    if (value.is_string() && value.get_ref<const std::string&>() == entry.name) {
      if (target) type.setEnum(target, entry.value);
      return std::nullopt;
    }
    names += (names.empty() ? "" : ", ") + Quoted(entry.name);
  }
  return Expected("one of " + names, value);
}

// Puts the outer step in front of the inner place. If `length` fails in the third element of a
// list, ".length" comes out of the record first and becomes "[2].length" in the list. A success
// passes through unchanged.
std::optional<ValueError> Nested(std::optional<ValueError> error, const std::string& step) {
  if (error) error->where = step + error->where;
  return error;
}

}  // namespace

// Strings and numbers are quoted in full, while lists are cut to their size and objects to a fixed
// phrase, which keeps messages short for large values.
std::string Describe(const json& value) {
  switch (value.type()) {
    case json::value_t::null:
      return "null";
    case json::value_t::boolean:
      return value.get<bool>() ? "true" : "false";
    case json::value_t::string:
      return "the string " + Quoted(value.get_ref<const std::string&>());
    case json::value_t::array:
      return "a list of " + std::to_string(value.size());
    case json::value_t::object:
      return "an object";
    case json::value_t::number_integer:
    case json::value_t::number_unsigned:
    case json::value_t::number_float:
      return "the number " + value.dump();
    default:
      return "a " + std::string(value.type_name());
  }
}

// A null `target` means check only. Otherwise it must point to an object of the C++ type that
// belongs to `type.kind`, since the casts below cannot verify it. Writing is not undone on
// failure: parts of a record or list written before the fault stay written.
std::optional<ValueError> ValueReader::Read(const ValueType& type, const json& value, void* target,
                                            const ObjectBlueprint& owner, Scope& scope) {
  switch (type.kind) {
    case ValueKind::kBool:
      if (!value.is_boolean()) return Expected("true or false", value);
      if (target) *static_cast<bool*>(target) = value.get<bool>();
      return std::nullopt;
    case ValueKind::kInt: {
      if (!IntNumber(value)) return Expected("a whole number", value);
      if (target) *static_cast<int*>(target) = value.get<int>();
      return std::nullopt;
    }
    case ValueKind::kFloat:
      if (!value.is_number()) return Expected("a number", value);
      if (!FloatNumber(value)) return Expected("a number within the range of floats", value);
      if (target) *static_cast<float*>(target) = value.get<float>();
      return std::nullopt;
    case ValueKind::kString:
      if (!value.is_string()) return Expected("a string", value);
      if (target) *static_cast<std::string*>(target) = value.get<std::string>();
      return std::nullopt;
    case ValueKind::kVector2: {
      float v[2];
      if (!ReadNumbers(value, 2, v)) return Expected("[x, y]", value);
      if (target) *static_cast<Vector2*>(target) = {v[0], v[1]};
      return std::nullopt;
    }
    case ValueKind::kVector3: {
      float v[3];
      if (!ReadNumbers(value, 3, v)) return Expected("[x, y, z]", value);
      if (target) *static_cast<Vector3*>(target) = {v[0], v[1], v[2]};
      return std::nullopt;
    }
    case ValueKind::kVector4: {
      float v[4];
      Vector4 color;
      // A string that is not a valid colour falls through to ReadNumbers, which refuses it, so
      // both forms share one error message.
      if (value.is_string() && ReadHexColor(value.get<std::string>(), color)) {
        if (target) *static_cast<Vector4*>(target) = color;
        return std::nullopt;
      }
      if (!ReadNumbers(value, 4, v))
        return Expected("[x, y, z, w] or a colour \"#rrggbb[aa]\"", value);
      if (target) *static_cast<Vector4*>(target) = {v[0], v[1], v[2], v[3]};
      return std::nullopt;
    }
    case ValueKind::kRotation: {
      float v[3];
      if (!ReadNumbers(value, 3, v)) return Expected("Euler degrees [x, y, z]", value);
      if (target) *static_cast<Quaternion*>(target) = Euler(v[0], v[1], v[2]);
      return std::nullopt;
    }
    case ValueKind::kCurve:
      return ReadCurve(value, target);
    case ValueKind::kLayerMask:
      return ReadLayerMask(value, target);
    case ValueKind::kEnum:
      return ReadEnum(type, value, target);
    case ValueKind::kRecord: {
      if (!value.is_object()) return Expected("an object of fields", value);
      // The loop runs over the JSON keys rather than the declared fields, so a field left out
      // keeps what the target already holds, and a misspelt name is reported.
      for (const auto& [name, fieldValue] : value.items()) {
        const FieldInfo* field = nullptr;
        for (const FieldInfo& candidate : type.fields) {
          if (candidate.name == name) field = &candidate;
        }
        if (!field) return Nested(Error("unknown field"), "." + name);
        // Address arithmetic on a null record could give a non-null pointer and turn a check into
        // a write, so null is passed on as null.
        void* fieldTarget = target ? field->address(target) : nullptr;
        if (auto error = Read(*field->type, fieldValue, fieldTarget, owner, scope)) {
          return Nested(std::move(error), "." + name);
        }
      }
      return std::nullopt;
    }
    case ValueKind::kList: {
      if (!value.is_array()) return Expected("a list", value);
      // Sized before element addresses are taken, because growing the list later could move its
      // elements. Entries beyond the new size are dropped.
      if (target) type.resizeList(target, value.size());
      for (std::size_t i = 0; i < value.size(); ++i) {
        void* element = target ? type.listElement(target, i) : nullptr;
        if (auto error = Read(*type.element, value[i], element, owner, scope)) {
          return Nested(std::move(error), "[" + std::to_string(i) + "]");
        }
      }
      return std::nullopt;
    }
    case ValueKind::kObjectRef:
    case ValueKind::kTransformRef:
    case ValueKind::kComponentRef:
      return ReadReference(type, value, target, owner, scope);
    case ValueKind::kTemplate:
      return ReadTemplate(value, target, scope);
    case ValueKind::kAsset:
      if (value.is_null()) {
        if (target) type.assignAsset(*assets_, target, "");
        return std::nullopt;
      }
      if (!value.is_string())
        return Expected("the name of a " + type.assetKind + " or null", value);
      // The asset is tested only while checking; a write goes straight to assignAsset and relies
      // on its exception.
      if (!target && type.checkAsset) {
        std::string problem = type.checkAsset(*assets_, value.get_ref<const std::string&>());
        if (!problem.empty()) return ValueError{ContentError::Kind::kMissingFile, "", problem};
      }
      if (target) {
        // Turning the exception into a ValueError lets SpecBuilder::WriteFields log it and go on
        // with the next field.
        try {
          type.assignAsset(*assets_, target, value.get_ref<const std::string&>());
        } catch (const std::exception& error) {
          // Checked before; an asset that broke since leaves the field empty.
          return ValueError{ContentError::Kind::kMissingFile, "", error.what()};
        }
      }
      return std::nullopt;
    case ValueKind::kUiEvent:
      return ReadUiEvent(value, target, owner, scope);
  }
  return Error("unsupported field type");
}

// For writing only, as built_ and scene_ are null in a checking reader. Null means the object was
// not built or no longer resolves in the scene.
SceneObject* ValueReader::Built(const ObjectBlueprint& blueprint) const {
  auto found = built_->find(&blueprint);
  return found == built_->end() ? nullptr : scene_->Resolve(found->second);
}

// Resolves against blueprints first, so both passes find the same faults, and turns to the scene
// only when there is a target. That way a check works before any object exists.
std::optional<ValueError> ValueReader::ReadReference(const ValueType& type, const json& value,
                                                     void* target, const ObjectBlueprint& owner,
                                                     Scope& scope) {
  // References start empty and each field is written once, so null needs no write.
  if (value.is_null()) return std::nullopt;
  const json* text = &value;
  std::size_t index = 0;
  // Only component references may use the object form, which picks one of several matches. A plain
  // string means index 0.
  if (type.kind == ValueKind::kComponentRef && value.is_object()) {
    for (const auto& [key, part] : value.items()) {
      if (key != "ref" && key != "index")
        return Error("unknown key " + Quoted(key) + " in a reference");
    }
    if (!value.contains("ref")) return Expected("{\"ref\": \"@path\", \"index\": n}", value);
    text = &value["ref"];
    if (value.contains("index")) {
      const json& at = value["index"];
      if (!at.is_number_unsigned() && !(at.is_number_integer() && at.get<std::int64_t>() >= 0)) {
        return Expected("an index 0 or more", at);
      }
      index = at.get<std::size_t>();
    }
  }
  if (!text->is_string()) return Expected("a reference \"@path\", \"#id\" or null", *text);
  std::string problem;
  const ObjectBlueprint* blueprint =
      ResolveReference(text->get_ref<const std::string&>(), owner, scope, problem);
  if (!blueprint) return Error(problem);

  if (type.kind == ValueKind::kComponentRef) {
    // The index counts only components the field accepts, not all on the object. With two matches,
    // 0 and 1 are valid, and 2 gives an error saying there are "only 2".
    std::size_t matching = 0;
    for (const ComponentBlueprint& component : blueprint->components) {
      if (type.acceptsComponent(*component.type->prototype)) ++matching;
    }
    if (index >= matching) {
      const ComponentType* wanted = registry_.TypeOf(type.componentType);
      return Error("broken reference " + Quoted(text->get<std::string>()) + ": the object has " +
                   (matching == 0 ? std::string("no") : "only " + std::to_string(matching)) + " " +
                   (wanted ? Quoted(wanted->name) : std::string("matching")) + " component" +
                   (index > 0 ? " for index " + std::to_string(index) : std::string()));
    }
  }
  if (!target) return std::nullopt;
  SceneObject* object = Built(*blueprint);
  if (!object) return Error("the referenced object was removed while loading");
  // The switch in Read sends three kinds here, so the default case is the component reference, and
  // `index` has already been compared with the blueprint's matches.
  switch (type.kind) {
    case ValueKind::kObjectRef:
      *static_cast<Ref<SceneObject>*>(target) = Ref<SceneObject>(object);
      break;
    case ValueKind::kTransformRef:
      *static_cast<Ref<Transform>*>(target) = Ref<Transform>(&object->transform);
      break;
    default:
      if (!type.bindComponent(target, *object, index))
        return Error("the referenced component is missing");
  }
  return std::nullopt;
}

std::optional<ValueError> ValueReader::ReadTemplate(const json& value, void* target, Scope& scope) {
  if (value.is_null()) {
    if (target) *static_cast<TemplateRef*>(target) = TemplateRef();
    return std::nullopt;
  }
  if (!value.is_string()) return Expected("a template path or null", value);
  const auto& path = value.get_ref<const std::string&>();
  // Writing does not load anything: the check must have run with this same scope, or the path is
  // missing from the map.
  if (target) {
    auto found = scope.templates.find(path);
    if (found == scope.templates.end()) return Error("template " + Quoted(path) + " was not read");
    *static_cast<TemplateRef*>(target) = MakeTemplateRef(store_, found->second);
    return std::nullopt;
  }
  // Passing false lets a field name a template that is still being read, even the one it sits in.
  // If Require throws, no entry is left behind, because the right side of the assignment is
  // evaluated first.
  try {
    scope.templates[path] = &loader_->Require(path, false);
  } catch (const LoadFailure& failure) {
    return ValueError{failure.error.kind, "", failure.error.message};
  }
  return std::nullopt;
}

// Checks the target object, component type, method and argument in that order, since each lookup
// needs the one before. Only `args` may be left out.
std::optional<ValueError> ValueReader::ReadUiEvent(const json& value, void* target,
                                                   const ObjectBlueprint& owner, Scope& scope) {
  const char* shape =
      "a UI event {\"target\": \"@path\", \"component\": \"Type\", \"method\": \"Name\", "
      "\"args\": [...]}";
  if (!value.is_object()) return Expected(shape, value);
  for (const auto& [key, part] : value.items()) {
    if (key != "target" && key != "component" && key != "method" && key != "args") {
      return Error("unknown key " + Quoted(key) + " in a UI event");
    }
  }
  // contains() guards each access, because operator[] on a const JSON object requires the key to
  // exist.
  const json* targetText = value.contains("target") ? &value["target"] : nullptr;
  const json* componentName = value.contains("component") ? &value["component"] : nullptr;
  const json* methodName = value.contains("method") ? &value["method"] : nullptr;
  if (!targetText || !targetText->is_string() || !componentName || !componentName->is_string() ||
      !methodName || !methodName->is_string()) {
    return Expected(shape, value);
  }
  std::string problem;
  const ObjectBlueprint* blueprint =
      ResolveReference(targetText->get_ref<const std::string&>(), owner, scope, problem);
  if (!blueprint) return Error(problem);
  const auto& typeName = componentName->get_ref<const std::string&>();
  const ComponentType* type = registry_.Find(typeName);
  if (!type) return Error("unknown component type " + Quoted(typeName));
  // The type must be exactly the named one, whereas ReadReference asks the field type which
  // components it accepts.
  bool present = false;
  for (const ComponentBlueprint& component : blueprint->components)
    present = present || component.type == type;
  if (!present) {
    return Error("the object " + Quoted(blueprint->Path()) + " has no " + Quoted(typeName) +
                 " component");
  }
  const auto& name = methodName->get_ref<const std::string&>();
  const MethodInfo* method = type->FindMethod(name);
  if (!method) return Error(Quoted(typeName) + " has no bindable method " + Quoted(name));

  MethodArgument argument;
  // Kept as a named local because `args` below is a reference and must have something that
  // outlives the statement to refer to.
  const json noArguments = json::array();
  const json& args = value.contains("args") ? value["args"] : noArguments;
  // A method takes no argument or one. Leaving out `args` counts as an empty list, which fits only
  // a method of kind kNone.
  const std::size_t wanted = method->argument == ArgumentKind::kNone ? 0 : 1;
  if (!args.is_array() || args.size() != wanted) {
    return Error(Quoted(name) + " takes " + ArgumentKindName(method->argument) + ", got args " +
                 Describe(args));
  }
  if (wanted == 1) {
    const json& arg = args[0];
    // A value of the wrong JSON type leaves `argument` as it was, and Matches then decides. The
    // number tests are those used for fields, so 2.5 is not taken as an int, while 3 is taken as a
    // float.
    switch (method->argument) {
      case ArgumentKind::kBool:
        if (arg.is_boolean()) argument = arg.get<bool>();
        break;
      case ArgumentKind::kInt:
        if (IntNumber(arg)) argument = arg.get<int>();
        break;
      case ArgumentKind::kFloat:
        if (FloatNumber(arg)) argument = arg.get<float>();
        break;
      case ArgumentKind::kString:
        if (arg.is_string()) argument = arg.get<std::string>();
        break;
      case ArgumentKind::kNone:
        break;
    }
    if (!Matches(method->argument, argument)) {
      return Error(Quoted(name) + " takes " + ArgumentKindName(method->argument) + ", got " +
                   Describe(arg));
    }
  }
  if (!target) return std::nullopt;
  SceneObject* object = Built(*blueprint);
  if (!object) return Error("the event's target was removed while loading");
  // Binds to the first component of that type; an event has no index to choose a later one.
  for (const auto& component : object->components()) {
    if (registry_.TypeOf(*component) == type) {
      *static_cast<UiEvent*>(target) = UiEvent(*component, *method, std::move(argument));
      return std::nullopt;
    }
  }
  // Reached when the blueprint has the component but the live object does not, for example because
  // it was removed during the load.
  return Error("the event's target has no " + Quoted(typeName) + " component");
}

}  // namespace rw::content
