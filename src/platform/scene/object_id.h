#pragma once

#include <cstdint>

namespace rw {

/// Names a slot of the scene's object table. The generation changes every time the
/// slot is reused, so an id of a removed object never resolves to its successor.
struct ObjectId {
  std::uint32_t index = 0;
  std::uint32_t generation = 0;  ///< 0 never names a live object

  bool valid() const { return generation != 0; }
  friend bool operator==(ObjectId, ObjectId) = default;
};

}  // namespace rw
