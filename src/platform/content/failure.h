#pragma once

#include <string>

#include "platform/content.h"

namespace rw::content {

/// Thrown inside the loader and caught at the library's public calls, so that the deep
/// reading code can stop at the first error without threading it through every return.
struct LoadFailure {
  ContentError error;
};

[[noreturn]] inline void Fail(ContentError::Kind kind, std::string message) {
  throw LoadFailure{ContentError{kind, std::move(message)}};
}

/// `"text"` with quotes, for names in messages.
inline std::string Quoted(std::string_view text) {
  std::string quoted;
  quoted.reserve(text.size() + 2);
  quoted += '"';
  quoted += text;
  quoted += '"';
  return quoted;
}

}  // namespace rw::content
