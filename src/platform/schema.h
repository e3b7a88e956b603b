#pragma once

// Authored values: each component type names its authored fields and bindable methods once,
// in `static void Describe(Schema<T>& s)`, and a module registers its types by name:
//
//   void Player::Describe(Schema<Player>& s) {
//     s.Field("health", &Player::health);
//     s.Field("healthText", &Player::healthText);          // Ref<Text>
//     s.Method("RequestRespawn", &Player::RequestRespawn);  // for UI buttons
//   }
//   void RegisterPlayerComponents(ComponentRegistry& registry) {
//     registry.Add<Player>("Player");
//   }
//
// Field types: bool, int, float, std::string, Vector2/3/4 (Color), Quaternion (authored as
// Euler degrees), Curve, LayerMask, enums with EnumTraits, records (plain structs with their
// own static Describe), std::vector of any of these, Ref<SceneObject>, Ref<Transform>,
// Ref<T> of a component type, TemplateRef, types with AssetTraits (AssetName) and UiEvent.
// Methods take no argument or one bool, int, float or std::string.

#include <algorithm>
#include <concepts>
#include <memory>
#include <new>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "platform/assets.h"
#include "platform/color.h"
#include "platform/layer_mask.h"
#include "platform/math.h"
#include "platform/scene.h"
#include "platform/schema/content_findings.h"
#include "platform/schema/method.h"
#include "platform/schema/template_ref.h"
#include "platform/schema/ui_event.h"
#include "platform/schema/value_type.h"

namespace rw {

/// Specialise for an enum to author it by name:
///   template <> struct EnumTraits<ControlScheme> {
///     static constexpr EnumName<ControlScheme> kNames[] = {{"Manual", ControlScheme::kManual},
///                                                          {"Automatic", ControlScheme::kAuto}};
///   };
template <class E>
struct EnumName {
  std::string_view name;
  E value;
};
template <class E>
struct EnumTraits;

/// Specialise for a type authored as an asset name (audio clips, materials, meshes):
///   static constexpr std::string_view kKind = "audio clip";
///   static void Assign(Assets& assets, T& value, std::string_view name);  // "" means none
/// and, to have the loader refuse names of missing assets before it builds anything:
///   static std::string Check(Assets& assets, std::string_view name);  // why not, or ""
/// Without Check, the loader tries Assign on a scratch value and refuses the name when it
/// throws. `assets` are those of the content being read (platform/assets.h).
template <class T>
struct AssetTraits;

/// An asset kept by name, resolved by whichever service uses it.
struct AssetName {
  std::string name;
  explicit operator bool() const { return !name.empty(); }
  friend bool operator==(const AssetName&, const AssetName&) = default;
};
template <>
struct AssetTraits<AssetName> {
  static constexpr std::string_view kKind = "asset";
  static void Assign(Assets&, AssetName& value, std::string_view name) { value.name = name; }
};

template <class T>
class Schema;

template <class T>
concept AuthoredRecord =
    std::is_class_v<T> && !std::is_base_of_v<Component, T> && requires(Schema<T> & s) {
  T::Describe(s);
};

template <class T>
const ValueType& ValueTypeOf();

/// The authored fields and bindable methods of a component or record type `T`.
template <class T>
class Schema {
 public:
  /// `member` may belong to a base class of T. Throws std::logic_error on a repeated name.
  template <class C, class M>
  requires std::is_base_of_v<C, T>
  void Field(std::string name, M C::*member) {
    RequireNewField(name);
    fields_.push_back({std::move(name), &ValueTypeOf<M>(), [member](void* owner) -> void* {
                         return &(static_cast<T*>(owner)->*member);
                       }});
  }

  /// `method` takes nothing or one bool, int, float or string; what it returns is ignored.
  template <class C, class R, class... A>
  requires(std::is_base_of_v<C, T>&& std::is_base_of_v<Component, T> &&
           sizeof...(A) <= 1) void Method(std::string name, R (C::*method)(A...)) {
    for (const MethodInfo& existing : methods_) {
      if (existing.name == name) throw std::logic_error("method '" + name + "' described twice");
    }
    methods_.push_back(MakeMethod(std::move(name), method));
  }

  /// Takes over the fields and methods a base class describes for itself.
  template <class Base>
  requires(std::is_base_of_v<Base, T> && !std::is_same_v<Base, T>) void Inherit() {
    Schema<Base> base;
    Base::Describe(base);
    for (FieldInfo& field : base.fields_) {
      RequireNewField(field.name);
      fields_.push_back({std::move(field.name), field.type,
                         [address = std::move(field.address)](void* owner) -> void* {
                           return address(static_cast<Base*>(static_cast<T*>(owner)));
                         }});
    }
    for (MethodInfo& method : base.methods_) {
      methods_.push_back({std::move(method.name), method.argument,
                          [invoke = std::move(method.invoke)](Component& receiver,
                                                              const MethodArgument& argument) {
                            invoke(static_cast<Base&>(static_cast<T&>(receiver)), argument);
                          }});
    }
  }

  std::vector<FieldInfo>& fields() { return fields_; }
  std::vector<MethodInfo>& methods() { return methods_; }

 private:
  template <class>
  friend class Schema;

  void RequireNewField(const std::string& name) const {
    for (const FieldInfo& existing : fields_) {
      if (existing.name == name) throw std::logic_error("field '" + name + "' described twice");
    }
  }

  template <class C, class R>
  static MethodInfo MakeMethod(std::string name, R (C::*method)()) {
    return {std::move(name), ArgumentKind::kNone,
            [method](Component& receiver, const MethodArgument&) {
              (static_cast<T&>(receiver).*method)();
            }};
  }

  template <class C, class R, class A>
  static MethodInfo MakeMethod(std::string name, R (C::*method)(A)) {
    using Arg = std::remove_cvref_t<A>;
    constexpr ArgumentKind kind = std::is_same_v<Arg, bool>          ? ArgumentKind::kBool
                                  : std::is_same_v<Arg, int>         ? ArgumentKind::kInt
                                  : std::is_same_v<Arg, float>       ? ArgumentKind::kFloat
                                  : std::is_same_v<Arg, std::string> ? ArgumentKind::kString
                                                                     : ArgumentKind::kNone;
    static_assert(kind != ArgumentKind::kNone,
                  "a bindable method takes a bool, int, float or std::string");
    return {std::move(name), kind, [method](Component& receiver, const MethodArgument& argument) {
              (static_cast<T&>(receiver).*method)(std::get<Arg>(argument));
            }};
  }

  std::vector<FieldInfo> fields_;
  std::vector<MethodInfo> methods_;
};

/// A registered component type: its content name, its factory and its tables.
struct ComponentType {
  std::string name;
  std::type_index type = typeid(void);
  std::vector<FieldInfo> fields;
  std::vector<MethodInfo> methods;
  Component& (*add)(SceneObject& object) = nullptr;
  /// A default-constructed instance, not attached.
  std::unique_ptr<Component> (*make)() = nullptr;
  /// Destroys the component and default-constructs one of the same type in its place.
  void (*construct)(Component& component) = nullptr;
  /// A type's `static void KeepStorage(T& to, T& from)`: moves the room of its own
  /// buffers from one instance to another, so a component rebuilt as new keeps it; null
  /// when the type has none. What the buffers still hold is what a fresh instance would
  /// derive again from the same authored fields.
  void (*keepStorage)(Component& to, Component& from) = nullptr;
  /// The component as the owner its fields' addresses expect.
  void* (*owner)(Component& component) = nullptr;
  /// A default-constructed instance, never attached: lets the loader check a reference's
  /// target type before it creates anything.
  std::unique_ptr<const Component> prototype;
  /// The type's own content check (see ContentFindings); null when it has none.
  void (*checkContent)(const Component& component, ContentFindings& findings) = nullptr;

  const FieldInfo* FindField(std::string_view fieldName) const;
  const MethodInfo* FindMethod(std::string_view methodName) const;
};

/// Component types by content name. Each module adds its own types in its
/// `Register<Module>Components(ComponentRegistry&)`; nothing registers itself.
class ComponentRegistry {
 public:
  /// Throws std::logic_error when the name or the type is registered already.
  template <class T>
  requires std::is_base_of_v<Component, T>
  void Add(std::string name) {
    auto type = std::make_unique<ComponentType>();
    type->name = std::move(name);
    type->type = typeid(T);
    if constexpr (requires(Schema<T> & s) { T::Describe(s); }) {
      Schema<T> schema;
      T::Describe(schema);
      type->fields = std::move(schema.fields());
      type->methods = std::move(schema.methods());
    }
    type->add = [](SceneObject& object) -> Component& { return object.AddComponent<T>(); };
    type->make = []() -> std::unique_ptr<Component> { return std::make_unique<T>(); };
    type->construct = [](Component& component) {
      T* const at = &static_cast<T&>(component);
      at->~T();
      new (at) T();
    };
    type->owner = [](Component& component) -> void* { return &static_cast<T&>(component); };
    if constexpr (requires(T & to, T & from) { T::KeepStorage(to, from); }) {
      type->keepStorage = [](Component& to, Component& from) {
        T::KeepStorage(static_cast<T&>(to), static_cast<T&>(from));
      };
    }
    type->prototype = std::make_unique<T>();
    if constexpr (requires(const T& component, ContentFindings& findings) {
                    T::CheckContent(component, findings);
                  }) {
      type->checkContent = [](const Component& component, ContentFindings& findings) {
        T::CheckContent(static_cast<const T&>(component), findings);
      };
    }
    Insert(std::move(type));
  }

  /// Null when no type has that name.
  const ComponentType* Find(std::string_view name) const;
  /// The registered type of exactly this component's class, or null.
  const ComponentType* TypeOf(const Component& component) const;
  const ComponentType* TypeOf(std::type_index type) const;
  /// In registration order.
  std::vector<const ComponentType*> types() const;

 private:
  void Insert(std::unique_ptr<ComponentType> type);

  std::vector<std::unique_ptr<ComponentType>> types_;
};

// ---- value types ----

namespace detail {

template <class T>
struct ListTraits : std::false_type {};
template <class E>
struct ListTraits<std::vector<E>> : std::true_type {
  using Element = E;
};

template <class T>
struct RefTraits : std::false_type {};
template <class T>
struct RefTraits<Ref<T>> : std::true_type {
  using Target = T;
};

template <class E>
concept AuthoredEnum = std::is_enum_v<E> && requires {
  EnumTraits<E>::kNames;
};

template <class T>
concept AuthoredAsset = requires(Assets& assets, T& value, std::string_view name) {
  { AssetTraits<T>::kKind } -> std::convertible_to<std::string_view>;
  AssetTraits<T>::Assign(assets, value, name);
};

template <class M>
ValueType MakeValueType() {
  auto simple = [](ValueKind kind, const char* name) {
    ValueType type;
    type.kind = kind;
    type.name = name;
    return type;
  };
  if constexpr (std::is_same_v<M, bool>) {
    return simple(ValueKind::kBool, "bool");
  } else if constexpr (std::is_same_v<M, int>) {
    return simple(ValueKind::kInt, "int");
  } else if constexpr (std::is_same_v<M, float>) {
    return simple(ValueKind::kFloat, "float");
  } else if constexpr (std::is_same_v<M, std::string>) {
    return simple(ValueKind::kString, "string");
  } else if constexpr (std::is_same_v<M, Vector2>) {
    return simple(ValueKind::kVector2, "Vector2");
  } else if constexpr (std::is_same_v<M, Vector3>) {
    return simple(ValueKind::kVector3, "Vector3");
  } else if constexpr (std::is_same_v<M, Vector4>) {
    return simple(ValueKind::kVector4, "Vector4 or colour");
  } else if constexpr (std::is_same_v<M, Quaternion>) {
    return simple(ValueKind::kRotation, "rotation (Euler degrees)");
  } else if constexpr (std::is_same_v<M, Curve>) {
    return simple(ValueKind::kCurve, "curve");
  } else if constexpr (std::is_same_v<M, LayerMask>) {
    return simple(ValueKind::kLayerMask, "layer mask");
  } else if constexpr (std::is_same_v<M, TemplateRef>) {
    return simple(ValueKind::kTemplate, "template");
  } else if constexpr (std::is_same_v<M, UiEvent>) {
    return simple(ValueKind::kUiEvent, "UI event");
  } else if constexpr (std::is_same_v<M, Ref<SceneObject>>) {
    return simple(ValueKind::kObjectRef, "reference to an object");
  } else if constexpr (std::is_same_v<M, Ref<Transform>>) {
    return simple(ValueKind::kTransformRef, "reference to a Transform");
  } else if constexpr (RefTraits<M>::value) {
    using Target = typename RefTraits<M>::Target;
    static_assert(std::is_base_of_v<Component, Target>, "Ref<T> fields point at components");
    ValueType type = simple(ValueKind::kComponentRef, "reference to a component");
    type.componentType = typeid(Target);
    type.acceptsComponent = [](const Component& component) {
      // Ref<Component> takes any component ("components to switch off").
      if constexpr (std::is_same_v<Target, Component>) {
        (void)component;
        return true;
      } else {
        return dynamic_cast<const Target*>(&component) != nullptr;
      }
    };
    type.bindComponent = [](void* ref, SceneObject& object, std::size_t index) {
      for (const auto& component : object.components()) {
        Target* match = CastComponent<Target>(*component);
        if (match && index-- == 0) {
          *static_cast<Ref<Target>*>(ref) = Ref<Target>(match);
          return true;
        }
      }
      return false;
    };
    type.boundComponent = [](const void* ref) -> const Component* {
      return static_cast<const Ref<Target>*>(ref)->boundTarget();
    };
    return type;
  } else if constexpr (AuthoredEnum<M>) {
    ValueType type = simple(ValueKind::kEnum, "enum value");
    for (const auto& entry : EnumTraits<M>::kNames) {
      type.enumEntries.push_back({std::string(entry.name), static_cast<std::int64_t>(entry.value)});
    }
    type.setEnum = [](void* value, std::int64_t entry) {
      *static_cast<M*>(value) = static_cast<M>(entry);
    };
    return type;
  } else if constexpr (AuthoredAsset<M>) {
    ValueType type = simple(ValueKind::kAsset, "");
    type.assetKind = AssetTraits<M>::kKind;
    type.name = type.assetKind + " name";
    type.assignAsset = [](Assets& assets, void* value, std::string_view name) {
      AssetTraits<M>::Assign(assets, *static_cast<M*>(value), name);
    };
    if constexpr (requires(Assets & assets, std::string_view name) {
                    { AssetTraits<M>::Check(assets, name) } -> std::convertible_to<std::string>;
                  }) {
      type.checkAsset = [](Assets& assets, std::string_view name) -> std::string {
        return AssetTraits<M>::Check(assets, name);
      };
    } else if constexpr (std::is_default_constructible_v<M>) {
      // Without a Check, an Assign that throws is what says the name is unusable.
      type.checkAsset = [](Assets& assets, std::string_view name) -> std::string {
        M scratch{};
        try {
          AssetTraits<M>::Assign(assets, scratch, name);
        } catch (const std::exception& error) {
          return error.what();
        }
        return "";
      };
    }
    return type;
  } else if constexpr (ListTraits<M>::value) {
    using Element = typename ListTraits<M>::Element;
    static_assert(!std::is_same_v<Element, bool>, "use std::vector<int> for a list of flags");
    const ValueType& element = ValueTypeOf<Element>();
    ValueType type = simple(ValueKind::kList, "");
    type.name = "list of " + element.name;
    type.element = &element;
    type.resizeList = [](void* list, std::size_t size) { static_cast<M*>(list)->resize(size); };
    type.listSize = [](const void* list) { return static_cast<const M*>(list)->size(); };
    type.listElement = [](void* list, std::size_t index) -> void* {
      return &(*static_cast<M*>(list))[index];
    };
    return type;
  } else if constexpr (AuthoredRecord<M>) {
    Schema<M> schema;
    M::Describe(schema);
    ValueType type = simple(ValueKind::kRecord, "record");
    type.fields = std::move(schema.fields());
    return type;
  } else {
    static_assert(sizeof(M) == 0,
                  "not an authored value type: see the list of field types in schema.h");
  }
}

template <class M>
bool SameValue(const M& a, const M& b) {
  if constexpr (std::is_same_v<M, Curve>) {
    const auto& x = a.keys();
    const auto& y = b.keys();
    return x.size() == y.size() &&
           std::equal(x.begin(), x.end(), y.begin(), [](const Keyframe& p, const Keyframe& q) {
             return SameValue(p.time, q.time) && SameValue(p.value, q.value) &&
                    SameValue(p.inTangent, q.inTangent) && SameValue(p.outTangent, q.outTangent);
           });
  } else if constexpr (std::is_floating_point_v<M>) {
    return a == b || (a != a && b != b);
  } else {
    return a == b;
  }
}

template <class M>
ValueType WithValueOperations(ValueType type) {
  type.swapValues = [](void* a, void* b) {
    using std::swap;
    swap(*static_cast<M*>(a), *static_cast<M*>(b));
  };
  type.copyValue = [](void* to, const void* from) {
    *static_cast<M*>(to) = *static_cast<const M*>(from);
  };
  constexpr bool kComposite = ListTraits<M>::value || RefTraits<M>::value || AuthoredRecord<M> ||
                              std::is_same_v<M, UiEvent>;
  constexpr bool kComparable = std::is_same_v<M, Curve> || std::equality_comparable<M>;
  if constexpr (!kComposite && kComparable) {
    type.sameValue = [](const void* a, const void* b) {
      return SameValue(*static_cast<const M*>(a), *static_cast<const M*>(b));
    };
  }
  return type;
}

}  // namespace detail

/// The description of `M`, built once on first use.
template <class M>
const ValueType& ValueTypeOf() {
  static const ValueType type = detail::WithValueOperations<M>(detail::MakeValueType<M>());
  return type;
}

}  // namespace rw
