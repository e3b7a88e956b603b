/*
 * Compares the alternative a MethodArgument holds with the kind a method declares, and words that
 * kind for messages. Nothing is converted: an int 3 does not match kFloat, just as std::get<float>
 * in the invoker built by Schema would throw on it.
 */
#include "platform/schema/method.h"

namespace rw {

bool Matches(ArgumentKind kind, const MethodArgument& value) {
  switch (kind) {
    case ArgumentKind::kNone:
      return std::holds_alternative<std::monostate>(value);
    case ArgumentKind::kBool:
      return std::holds_alternative<bool>(value);
    case ArgumentKind::kInt:
      return std::holds_alternative<int>(value);
    case ArgumentKind::kFloat:
      return std::holds_alternative<float>(value);
    case ArgumentKind::kString:
      return std::holds_alternative<std::string>(value);
  }
  return false;
}

const char* ArgumentKindName(ArgumentKind kind) {
  switch (kind) {
    case ArgumentKind::kNone:
      return "no argument";
    case ArgumentKind::kBool:
      return "a bool";
    case ArgumentKind::kInt:
      return "an int";
    case ArgumentKind::kFloat:
      return "a float";
    case ArgumentKind::kString:
      return "a string";
  }
  return "?";
}

}  // namespace rw
