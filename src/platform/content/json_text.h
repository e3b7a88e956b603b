#pragma once

// Reading JSON text for every content reader, so that anything the JSON library refuses
// (broken syntax, a number beyond the range of doubles such as 1e999, bad escapes) comes
// back as one message naming where it is, instead of an exception nobody expected.

#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace rw::content {

/// How a fault's place is put in words.
enum class JsonShape {
  kPlain,     ///< a key path such as `states[2].clip.length`
  kScene,     ///< {"objects": [...]}: object path, component and field
  kTemplate,  ///< one object at the top: object path, component and field
};

struct JsonFault {
  std::size_t line = 1;
  std::size_t column = 1;
  std::string where;      ///< the value at fault, in the shape's words; empty at the top
  std::string reason;     ///< what is wrong, without the library's prefix
  bool malformed = true;  ///< broken text rather than a value out of range

  /// "line L, column C".
  std::string Position() const;
  /// "line L, column C: <where>: <reason>".
  std::string Message() const;
};

/// The parsed text, or nullopt with `fault` filled in.
std::optional<nlohmann::json> ParseJsonText(std::string_view text, JsonShape shape,
                                            JsonFault& fault);

}  // namespace rw::content
