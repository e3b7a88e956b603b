#pragma once

// Authored lists that are too short and authored divisors that are zero are content faults:
// the game reports each once, naming the object and the field, and skips the step.

#include <set>
#include <string>
#include <string_view>

#include "platform/scene.h"

namespace rw {

class ContentErrors {
 public:
  /// Logs "content error: <object path>: <type>.<field>: <problem>" the first time this
  /// object and field are reported here.
  void Report(const Component& owner, std::string_view type, std::string_view field,
              std::string_view problem);

 private:
  std::set<std::string, std::less<>> reported_;
};

}  // namespace rw
