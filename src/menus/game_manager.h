#pragma once

#include "platform/scene.h"

namespace rw {

/// The scene loader that survives scene changes. It carries the run's global wave number.
class GameManager : public Component {
 public:
  /// The wave the run has reached: 1 at start, set by the wave managers at every new wave
  /// and read once by every new zombie. Never reset between levels.
  static inline int wave = 1;
};

}  // namespace rw
