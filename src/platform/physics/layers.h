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

/// A set of layers (bit n set: layer n is in the set).
struct LayerMask {
  std::uint32_t bits = 0;

  /// The mask holding exactly the given layers; numbers outside 0 to 31 are left out.
  static constexpr LayerMask Of(std::initializer_list<int> layerNumbers) {
    LayerMask mask;
    for (int layer : layerNumbers) {
      if (layer >= 0 && layer < 32) mask.bits |= 1u << layer;
    }
    return mask;
  }
  static constexpr LayerMask All() { return {0xffffffffu}; }
  /// What a query that names no mask uses: every layer but IgnoreRaycast and the zombie
  /// hit boxes, so trigger volumes and hit boxes never block a zombie's sight.
  static constexpr LayerMask DefaultRaycast() {
    return {~Of({layers::kIgnoreRaycast, layers::kZombieHitBox}).bits};
  }

  constexpr bool Contains(int layer) const {
    return layer >= 0 && layer < 32 && (bits >> layer) & 1u;
  }
  friend constexpr LayerMask operator|(LayerMask a, LayerMask b) { return {a.bits | b.bits}; }
  friend constexpr bool operator==(LayerMask a, LayerMask b) = default;
};

/// Whether a query reports trigger colliders.
enum class QueryTriggers { Collide, Ignore };

}  // namespace rw
