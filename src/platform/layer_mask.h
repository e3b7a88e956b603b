#pragma once

#include <cstdint>
#include <initializer_list>

namespace rw {

/// A set of the 32 object layers, for casts and pickup probes. Authored as a list of layer
/// numbers ([0, 8]) or as the raw bit pattern.
struct LayerMask {
  std::uint32_t bits = 0;

  static LayerMask Of(std::initializer_list<int> layers) {
    LayerMask mask;
    for (int layer : layers) mask.bits |= Bit(layer);
    return mask;
  }
  static LayerMask Everything() { return {0xFFFFFFFFu}; }
  /// Layers outside 0 to 31 are never contained.
  bool Contains(int layer) const { return (bits & Bit(layer)) != 0; }
  friend bool operator==(LayerMask, LayerMask) = default;

 private:
  static std::uint32_t Bit(int layer) {
    return layer >= 0 && layer < 32 ? std::uint32_t{1} << layer : 0;
  }
};

}  // namespace rw
