#pragma once

#include <cstdint>
#include <initializer_list>

namespace rw {

/// The layers every template agrees on; the others (0 to 31) are free.
namespace layers {
inline constexpr int kDefault = 0;
inline constexpr int kIgnoreRaycast = 2;
inline constexpr int kPlayer = 8;
inline constexpr int kZombieHitBox = 9;
inline constexpr int kZombieBody = 10;
inline constexpr int kShootDetector = 11;
inline constexpr int kPickup = 12;
inline constexpr int kEffects = 13;
}  // namespace layers

/// A set of the 32 object layers, for casts and pickup probes (bit n set: layer n is in the
/// set). Authored as a list of layer numbers ([0, 8]) or as the raw bit pattern.
struct LayerMask {
  std::uint32_t bits = 0;

  /// The mask holding exactly the given layers; numbers outside 0 to 31 are left out.
  static constexpr LayerMask Of(std::initializer_list<int> layerNumbers) {
    LayerMask mask;
    for (int layer : layerNumbers) mask.bits |= Bit(layer);
    return mask;
  }
  static constexpr LayerMask All() { return {0xffffffffu}; }
  static constexpr LayerMask Everything() { return All(); }
  /// What a query that names no mask uses: every layer but IgnoreRaycast and the zombie
  /// hit boxes, so trigger volumes and hit boxes never block a zombie's sight.
  static constexpr LayerMask DefaultRaycast() {
    return {~Of({layers::kIgnoreRaycast, layers::kZombieHitBox}).bits};
  }

  /// Layers outside 0 to 31 are never contained.
  constexpr bool Contains(int layer) const { return (bits & Bit(layer)) != 0; }
  friend constexpr LayerMask operator|(LayerMask a, LayerMask b) { return {a.bits | b.bits}; }
  friend constexpr bool operator==(LayerMask, LayerMask) = default;

 private:
  static constexpr std::uint32_t Bit(int layer) {
    return layer >= 0 && layer < 32 ? std::uint32_t{1} << layer : 0;
  }
};

}  // namespace rw
