/*
 * Walks one file's JSON from the top down and builds a tree of blueprints. ReadObject starts each
 * object, either empty or from a template's tree, settles its name and id, then hands the
 * remaining keys to ReadProperties, which calls ReadObject again for children. Overrides pass
 * through ReadProperties too, and the Context value decides which keys are accepted and whether
 * components are matched or just added. The first error throws, so a caller gets a complete tree
 * or nothing. The set of used ids lives as long as the reader, so one reader has to serve a whole
 * file.
 */
#include "platform/content/blueprint_reader.h"

#include <algorithm>
#include <cmath>

#include "platform/content/failure.h"
#include "platform/content/value_reader.h"

namespace rw::content {
namespace {

using nlohmann::json;

bool Allowed(std::string_view key, std::initializer_list<std::string_view> keys) {
  return std::find(keys.begin(), keys.end(), key) != keys.end();
}

/// Levels above `blueprint`, up to the file's top.
std::size_t Depth(const ObjectBlueprint* blueprint) {
  // Counts `blueprint` itself, so Depth(parent) is the number of ancestors of the object about to
  // be read: 0 when parent is null, 1 for a child of a root.
  std::size_t depth = 0;
  for (; blueprint; blueprint = blueprint->parent) ++depth;
  return depth;
}

/// Levels below `blueprint`; bounded, since every tree read was checked against the limit.
std::size_t Height(const ObjectBlueprint& blueprint) {
  // A leaf has height 0, a parent of leaves 1.
  std::size_t height = 0;
  for (const auto& child : blueprint.children) height = std::max(height, Height(*child) + 1);
  return height;
}

}  // namespace

std::string BlueprintReader::TooDeep() {
  return "objects nest deeper than " + std::to_string(kMaxObjectDepth) +
         " levels (children of children...)";
}

void BlueprintReader::FailAt(const ObjectBlueprint* blueprint, const std::string& text) const {
  std::string where = scope_->file;
  // A null parent (template root) or the nameless blueprint of a scene leaves just the file name
  // in the message.
  if (blueprint && !blueprint->name.empty()) where += ": object " + Quoted(blueprint->Path());
  Fail(ContentError::Kind::kInvalid, where + ": " + text);
}

void BlueprintReader::FailAt(const ObjectBlueprint& blueprint, const ComponentType& type,
                             const std::string& field, const std::string& text) const {
  Fail(ContentError::Kind::kInvalid, scope_->file + ": object " + Quoted(blueprint.Path()) +
                                         ", component " + Quoted(type.name) + ", field " +
                                         Quoted(field) + ": " + text);
}

// Errors found before the new object has a name are reported against `parent`, the nearest object
// that can be named.
std::unique_ptr<ObjectBlueprint> BlueprintReader::ReadObject(const json& value,
                                                             ObjectBlueprint* parent) {
  if (!value.is_object()) FailAt(parent, "expected an object, got " + Describe(value));
  // Reading, building and enabling an object tree all walk it level by level.
  const std::size_t depth = Depth(parent);
  // Tested before anything recurses, so it also bounds the recursion of this reader. An object
  // with 99 ancestors is accepted, one with 100 is refused.
  if (depth >= kMaxObjectDepth) FailAt(parent, TooDeep());
  std::unique_ptr<ObjectBlueprint> blueprint;
  Context context = Context::kPlain;
  if (value.contains("template")) {
    context = Context::kInstance;
    const json& path = value["template"];
    if (!path.is_string()) FailAt(parent, "\"template\" is a template path, not " + Describe(path));
    const JsonTemplate* source = nullptr;
    try {
      // This may read another file, with its own reader, before it returns. Passing true says that
      // the whole tree is needed now, so a template that is still being read is refused.
      source = &templates_.Require(path.get_ref<const std::string&>(), true);
    } catch (LoadFailure& failure) {
      std::string where = scope_->file + (parent && !parent->name.empty()
                                              ? ": object " + Quoted(parent->Path()) + ", child"
                                              : std::string(": object"));
      // The caught object is changed in place and rethrown by the bare `throw`, so each enclosing
      // template puts its own place in front and the message reads from the outermost file
      // inwards.
      failure.error.message = where + " from template " +
                              Quoted(path.get_ref<const std::string&>()) + ": " +
                              failure.error.message;
      throw;
    }
    // The template's levels do not pass through ReadObject here, so they are counted at once. With
    // 98 ancestors, a template of height 1 ends at 99 and fits; one of height 2 reaches 100 and is
    // refused.
    if (depth + Height(*source->root) >= kMaxObjectDepth) {
      FailAt(parent,
             "instance of " + Quoted(path.get_ref<const std::string&>()) + ": " + TooDeep());
    }
    blueprint = source->root->Clone(parent);
  } else {
    blueprint = std::make_unique<ObjectBlueprint>();
    blueprint->parent = parent;
  }
  if (value.contains("name")) {
    const json& name = value["name"];
    if (!name.is_string() || name.get_ref<const std::string&>().empty()) {
      FailAt(parent, "an object's \"name\" is a non-empty string, not " + Describe(name));
    }
    // An instance may leave the name out and then keeps the one from its template's root; a plain
    // object has nothing to fall back on.
    blueprint->name = name.get<std::string>();
  } else if (context == Context::kPlain) {
    FailAt(parent, "an object without a \"name\"");
  }
  if (value.contains("id")) {
    const json& id = value["id"];
    if (!id.is_string() || id.get_ref<const std::string&>().empty()) {
      FailAt(blueprint.get(), "\"id\" is a non-empty string, not " + Describe(id));
    }
    // insert reports false in `second` when the id is already in the set. Templates are read by
    // readers of their own, so equal ids in different files do not collide here.
    if (!ids_.insert(id.get<std::string>()).second) {
      FailAt(blueprint.get(),
             "id " + Quoted(id.get<std::string>()) + " is used twice in this file");
    }
    blueprint->ids.push_back({scope_.get(), id.get<std::string>()});
  }
  // Runs before the overrides so that children added by this entry are already in the tree when
  // override paths are looked up. It also rejects "overrides" on a plain object, as an unknown
  // key.
  ReadProperties(*blueprint, value, context);
  if (context == Context::kInstance && value.contains("overrides")) {
    ReadOverrides(*blueprint, value["overrides"]);
  }
  return blueprint;
}

void BlueprintReader::ReadProperties(ObjectBlueprint& blueprint, const json& value,
                                     Context context) {
  // All keys are checked before a value is applied. An override can set neither name nor id, and
  // cannot bring in a template. A key that is absent leaves the blueprint's current value, which
  // for an instance is the template's.
  for (const auto& [key, part] : value.items()) {
    const bool known =
        Allowed(key, {"tag", "layer", "active", "transform", "components", "children"}) ||
        (context != Context::kOverride && Allowed(key, {"name", "id"})) ||
        (context == Context::kInstance && Allowed(key, {"template", "overrides"}));
    if (!known) FailAt(&blueprint, "unknown key " + Quoted(key));
  }
  if (value.contains("tag")) {
    const json& tag = value["tag"];
    if (!tag.is_string()) FailAt(&blueprint, "\"tag\" is a string, not " + Describe(tag));
    blueprint.tag = tag.get<std::string>();
  }
  if (value.contains("layer")) {
    const json& layer = value["layer"];
    // The range is tested in 64 bits before narrowing to int; 4294967296 would otherwise be able
    // to turn into layer 0. A number written as 3.0 is not an integer to the JSON library and is
    // refused.
    if (!layer.is_number_integer() || layer.get<std::int64_t>() < 0 ||
        layer.get<std::int64_t>() >= kLayerCount) {
      FailAt(&blueprint, "\"layer\" is a whole number 0 to 31, not " + Describe(layer));
    }
    blueprint.layer = layer.get<int>();
  }
  if (value.contains("active")) {
    const json& active = value["active"];
    if (!active.is_boolean())
      FailAt(&blueprint, "\"active\" is true or false, not " + Describe(active));
    blueprint.active = active.get<bool>();
  }
  if (value.contains("transform")) ReadTransform(blueprint, value["transform"]);
  if (value.contains("components")) ReadComponents(blueprint, value["components"], context);
  if (value.contains("children")) {
    const json& children = value["children"];
    if (!children.is_array())
      FailAt(&blueprint, "\"children\" is a list, not " + Describe(children));
    // Children are appended, so an instance or override adds to the template's children and does
    // not replace them. The parent pointer must be passed down already set, because the depth
    // check climbs through it.
    for (const json& child : children) blueprint.children.push_back(ReadObject(child, &blueprint));
  }
}

void BlueprintReader::ReadTransform(ObjectBlueprint& blueprint, const json& value) {
  if (!value.is_object()) FailAt(&blueprint, "\"transform\" is an object, not " + Describe(value));
  for (const auto& [key, part] : value.items()) {
    // Keys that are not given keep their value, so an instance can move an object without
    // repeating its rotation and scale.
    Vector3* target = key == "position"   ? &blueprint.position
                      : key == "rotation" ? &blueprint.eulerDegrees
                      : key == "scale"    ? &blueprint.scale
                                          : nullptr;
    if (!target) FailAt(&blueprint, "unknown key " + Quoted(key) + " in \"transform\"");
    const bool numbers = part.is_array() && part.size() == 3 &&
                         std::all_of(part.begin(), part.end(), [](const json& n) {
                           // Tested after conversion to float: 1e300 is finite as a double but too
                           // large for a float.
                           return n.is_number() && std::isfinite(n.get<float>());
                         });
    if (!numbers) {
      FailAt(&blueprint,
             "transform " + Quoted(key) + ": expected [x, y, z], got " + Describe(part));
    }
    *target = {part[0].get<float>(), part[1].get<float>(), part[2].get<float>()};
  }
}

void BlueprintReader::ReadComponents(ObjectBlueprint& blueprint, const json& value,
                                     Context context) {
  if (!value.is_array()) FailAt(&blueprint, "\"components\" is a list, not " + Describe(value));
  for (const json& entry : value) {
    if (!entry.is_object()) FailAt(&blueprint, "a component is an object, not " + Describe(entry));
    for (const auto& [key, part] : entry.items()) {
      // A plain object starts without components, so "index" would have nothing to select and is
      // an unknown key there.
      const bool known = Allowed(key, {"type", "enabled", "fields"}) ||
                         (context != Context::kPlain && key == "index");
      if (!known) FailAt(&blueprint, "unknown key " + Quoted(key) + " in a component");
    }
    if (!entry.contains("type") || !entry["type"].is_string()) {
      FailAt(&blueprint, "a component without a \"type\" name");
    }
    const auto& typeName = entry["type"].get_ref<const std::string&>();
    const ComponentType* type = registry_.Find(typeName);
    if (!type) FailAt(&blueprint, "unknown component type " + Quoted(typeName));

    ComponentBlueprint* component = nullptr;
    // A plain object skips the search, so two entries of one type give it two components.
    if (context != Context::kPlain) {
      // Instances and overrides change the index-th component of the type, or add one.
      std::size_t wanted = 0;
      if (entry.contains("index")) {
        const json& index = entry["index"];
        if (!index.is_number_integer() || index.get<std::int64_t>() < 0) {
          FailAt(&blueprint, "component " + Quoted(typeName) + ": \"index\" is 0 or more, not " +
                                 Describe(index));
        }
        wanted = index.get<std::size_t>();
      }
      std::size_t seen = 0;
      for (ComponentBlueprint& existing : blueprint.components) {
        // `seen` advances only on components of the wanted type, because && stops first on the
        // others. With components A, B, A, index 1 for type A selects the third entry, and no
        // index means 0, the first.
        if (existing.type == type && seen++ == wanted) {
          component = &existing;
          break;
        }
      }
    }
    // Reached for plain objects and when the index is past the last match. The new component goes
    // to the end, enabled and without values, whatever the index was.
    if (!component) {
      blueprint.components.push_back({type, true, {}});
      // The pointer is good until the next push_back into `components`, which can only happen for
      // the next entry, where it is looked up afresh.
      component = &blueprint.components.back();
    }
    if (entry.contains("enabled")) {
      if (!entry["enabled"].is_boolean()) {
        FailAt(blueprint, *type, "enabled",
               "expected true or false, got " + Describe(entry["enabled"]));
      }
      component->enabled = entry["enabled"].get<bool>();
    }
    if (!entry.contains("fields")) continue;
    const json& fields = entry["fields"];
    if (!fields.is_object()) {
      FailAt(&blueprint, "component " + Quoted(typeName) + ": \"fields\" is an object, not " +
                             Describe(fields));
    }
    for (auto it = fields.begin(); it != fields.end(); ++it) {
      const FieldInfo* field = type->FindField(it.key());
      if (!field) FailAt(blueprint, *type, it.key(), "unknown field");
      // Keeps the address of the value inside the parsed document, not the value itself. The JSON
      // passed to the reader must therefore be part of the scope's own document, which must not
      // change afterwards; the scope is passed along with the address.
      FieldValue authored{field, &it.value(), scope_, false};
      auto same = std::find_if(component->values.begin(), component->values.end(),
                               [&](const FieldValue& v) { return v.field == field; });
      // Each field has at most one value in a component, so a later setting replaces the
      // template's.
      if (same != component->values.end()) {
        *same = std::move(authored);
      } else {
        component->values.push_back(std::move(authored));
      }
    }
  }
}

void BlueprintReader::ReadOverrides(ObjectBlueprint& instance, const json& value) {
  if (!value.is_object()) {
    FailAt(&instance, "\"overrides\" maps object paths to changes, not " + Describe(value));
  }
  // The JSON library keeps object keys sorted, so overrides are applied in the order of their
  // paths and not as written in the file.
  for (const auto& [path, changes] : value.items()) {
    // Looked up just before its change is applied, so a path can also name a child that an earlier
    // override added.
    ObjectBlueprint* target = instance.FindDescendant(path);
    if (!target) FailAt(&instance, "override of " + Quoted(path) + ": no object at that path");
    if (!changes.is_object()) {
      FailAt(target, "an override is an object of changes, not " + Describe(changes));
    }
    ReadProperties(*target, changes, Context::kOverride);
  }
}

}  // namespace rw::content
