#pragma once

// The run-time description of an authored value's C++ type: what the content loader needs
// to read a JSON value into a field without knowing the field's type at compile time.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

namespace rw {

class Assets;
class Component;
class SceneObject;

enum class ValueKind {
  kBool,
  kInt,
  kFloat,
  kString,
  kVector2,
  kVector3,
  kVector4,   ///< also colours: [r, g, b, a] or "#rrggbb[aa]"
  kRotation,  ///< Quaternion, authored as Euler degrees [x, y, z]
  kCurve,
  kLayerMask,
  kEnum,
  kRecord,        ///< a plain struct with its own Describe
  kList,          ///< std::vector of any other kind
  kObjectRef,     ///< Ref<SceneObject>
  kTransformRef,  ///< Ref<Transform>
  kComponentRef,  ///< Ref<T> for a component type T
  kTemplate,      ///< TemplateRef
  kAsset,         ///< a type authored by name through AssetTraits
  kUiEvent,
};

struct ValueType;

/// One authored field: its name in content files, its type and where it lives.
struct FieldInfo {
  std::string name;
  const ValueType* type = nullptr;
  /// The field inside an owner (a component or a record) of the type that declared it.
  std::function<void*(void* owner)> address;
};

struct EnumEntry {
  std::string name;
  std::int64_t value;
};

struct ValueType {
  ValueKind kind = ValueKind::kBool;
  /// For messages: "float", "list of Vector3", "enum value", "reference to Text".
  std::string name;

  // Every kind: exchange two values, copy one over another (keeping the target's storage,
  // so a string or list of the same size allocates nothing) and, for kinds other than
  // lists, records and references, whether two values are alike (null: never alike).
  void (*swapValues)(void* a, void* b) = nullptr;
  void (*copyValue)(void* to, const void* from) = nullptr;
  bool (*sameValue)(const void* a, const void* b) = nullptr;

  // kEnum
  std::vector<EnumEntry> enumEntries;
  void (*setEnum)(void* value, std::int64_t entry) = nullptr;

  // kRecord
  std::vector<FieldInfo> fields;

  // kList
  const ValueType* element = nullptr;
  void (*resizeList)(void* list, std::size_t size) = nullptr;
  std::size_t (*listSize)(const void* list) = nullptr;
  void* (*listElement)(void* list, std::size_t index) = nullptr;

  // kComponentRef: the target's C++ type, whether a component is one, and binding the
  // reference to the index-th such component of an object (false when there is none).
  std::type_index componentType = typeid(void);
  bool (*acceptsComponent)(const Component& component) = nullptr;
  bool (*bindComponent)(void* ref, SceneObject& object, std::size_t index) = nullptr;
  const Component* (*boundComponent)(const void* ref) = nullptr;

  // kAsset
  std::string assetKind;
  void (*assignAsset)(Assets& assets, void* value, std::string_view name) = nullptr;
  /// Null when any name is accepted; otherwise why a name is unusable, or "".
  std::string (*checkAsset)(Assets& assets, std::string_view name) = nullptr;
};

}  // namespace rw
