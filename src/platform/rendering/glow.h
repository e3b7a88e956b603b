#pragma once

#include "platform/rendering/material.h"
#include "platform/scene/component.h"

namespace rw {

template <class T>
class Schema;

/// A soft halo round its object's position, added to what lies behind it: marks a thing to
/// pick up from across a dark level without taking one of the frame's few point lights.
/// Drawn as one camera-facing sprite, brightening and dimming every `pulseSeconds`.
class Glow : public Component {
 public:
  Color color{1, 0.9f, 0.6f, 0.5f};  ///< a: strength at the centre
  float size = 1;                    ///< metres across, > 0
  float pulseSeconds = 0;            ///< one breath in and out; 0 holds it steady

  /// The colour at scene time `seconds`: between half and the full strength.
  Color ColorAt(double seconds) const;

  static void Describe(Schema<Glow>& s);
};

}  // namespace rw
