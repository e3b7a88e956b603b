#pragma once

#include <functional>
#include <string>
#include <variant>

namespace rw {

class Component;

/// The argument an authored call passes: none, or one bool, int, float or string.
using MethodArgument = std::variant<std::monostate, bool, int, float, std::string>;

enum class ArgumentKind { kNone, kBool, kInt, kFloat, kString };

/// A component operation that content can bind to (UI buttons, events).
struct MethodInfo {
  std::string name;
  ArgumentKind argument = ArgumentKind::kNone;
  /// Calls the operation on a component of the type that registered it; the argument's
  /// alternative matches `argument`.
  std::function<void(Component& receiver, const MethodArgument& argument)> invoke;
};

/// Whether `value` is what a method taking `kind` expects.
bool Matches(ArgumentKind kind, const MethodArgument& value);
const char* ArgumentKindName(ArgumentKind kind);

}  // namespace rw
