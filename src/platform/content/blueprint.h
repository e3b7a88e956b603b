#pragma once

// The loader's picture of a file before anything is created: a tree of object
// descriptions with template instances expanded and overrides applied.

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/schema.h"

namespace rw::content {

class JsonTemplate;

/// One content file: its text, the name messages use for it, and the templates its
/// fields name, resolved while it is checked.
struct Scope {
  std::string file;
  nlohmann::json document;
  std::map<std::string, const JsonTemplate*, std::less<>> templates;
};

struct FieldValue {
  const FieldInfo* field = nullptr;
  const nlohmann::json* value = nullptr;  ///< inside scope->document
  std::shared_ptr<Scope> scope;           ///< where references in the value start from
  bool checked = false;                   ///< already checked where it was authored
};

struct ComponentBlueprint {
  const ComponentType* type = nullptr;
  bool enabled = true;
  std::vector<FieldValue> values;
};

struct ObjectBlueprint {
  std::string name;
  std::string tag{kUntagged};
  int layer = 0;
  bool active = true;
  Vector3 position{0, 0, 0};
  Vector3 eulerDegrees{0, 0, 0};
  Vector3 scale{1, 1, 1};
  struct Id {
    const Scope* scope;  ///< "#name" finds this object from values of that file
    std::string name;
  };
  std::vector<Id> ids;  ///< a template's root may have one in its file and one where used
  std::vector<const Scope*> scopeRoots;  ///< files whose "@" paths start here
  std::vector<ComponentBlueprint> components;
  std::vector<std::unique_ptr<ObjectBlueprint>> children;
  ObjectBlueprint* parent = nullptr;

  /// A deep copy hung under `newParent`.
  std::unique_ptr<ObjectBlueprint> Clone(ObjectBlueprint* newParent) const;
  /// Slash-separated names from the top of the file's tree, for messages.
  std::string Path() const;
  /// The object at slash-separated child names below this one; null when none is there.
  const ObjectBlueprint* FindDescendant(std::string_view path) const;
  ObjectBlueprint* FindDescendant(std::string_view path);
};

}  // namespace rw::content
