#pragma once

#include <functional>
#include <type_traits>
#include <vector>

#include "platform/schema.h"

namespace rw {

/// What a UI control calls when it fires: the calls authored in content, then the
/// listeners code added, each in order. `Args` is nothing (a click) or the control's new
/// value (float for sliders, int for dropdowns); an authored call to a method taking
/// that type receives the new value in place of its authored argument.
template <class... Args>
class UiHandlers {
  static_assert(sizeof...(Args) == 0 ||
                    (sizeof...(Args) == 1 &&
                     ((std::is_same_v<Args, float> || std::is_same_v<Args, int>)&&...)),
                "UI handlers take nothing, a float or an int");

 public:
  using Listener = std::function<void(Args...)>;

  /// Authored in content as a list of {"target", "component", "method", "args"} calls.
  std::vector<UiEvent> calls;

  void AddListener(Listener listener) { listeners_.push_back(std::move(listener)); }
  /// Removes the listeners added by code; authored calls stay.
  void RemoveAllListeners() { listeners_.clear(); }
  std::size_t listenerCount() const { return listeners_.size(); }

  /// A call or listener added while this runs is first called on the next Invoke.
  void Invoke(Args... args) const {
    const std::vector<UiEvent> authored = calls;
    for (const UiEvent& call : authored) Call(call, args...);
    const std::vector<Listener> current = listeners_;
    for (const Listener& listener : current) listener(args...);
  }

 private:
  static void Call(const UiEvent& call) { call.Invoke(); }
  template <class V>
  static void Call(const UiEvent& call, V value) {
    constexpr ArgumentKind kValueKind =
        std::is_same_v<V, float> ? ArgumentKind::kFloat : ArgumentKind::kInt;
    Component* receiver = call.receiver();
    const MethodInfo* method = call.method();
    if (receiver && method && method->argument == kValueKind) {
      method->invoke(*receiver, MethodArgument(value));
    } else {
      call.Invoke();
    }
  }

  std::vector<Listener> listeners_;
};

namespace detail {
template <class H>
ValueType UiHandlersValueType() {
  ValueType type = ValueTypeOf<std::vector<UiEvent>>();
  type.name = "list of UI events";
  type.resizeList = [](void* handlers, std::size_t size) {
    static_cast<H*>(handlers)->calls.resize(size);
  };
  type.listElement = [](void* handlers, std::size_t index) -> void* {
    return &static_cast<H*>(handlers)->calls[index];
  };
  return type;
}
}  // namespace detail

// Authored like a list of UI events.
template <>
inline const ValueType& ValueTypeOf<UiHandlers<>>() {
  static const ValueType type = detail::UiHandlersValueType<UiHandlers<>>();
  return type;
}
template <>
inline const ValueType& ValueTypeOf<UiHandlers<float>>() {
  static const ValueType type = detail::UiHandlersValueType<UiHandlers<float>>();
  return type;
}
template <>
inline const ValueType& ValueTypeOf<UiHandlers<int>>() {
  static const ValueType type = detail::UiHandlersValueType<UiHandlers<int>>();
  return type;
}

}  // namespace rw
