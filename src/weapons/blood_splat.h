#pragma once

#include "platform/scene.h"

namespace rw {

template <class T>
class Schema;

/// A stain that a hit leaves on the level: on its first frame it looks for the surface
/// behind the struck point (along the way the shot went, else straight down), lies flat on
/// it and stays there for `seconds`, outliving the short spray it came with.
class BloodSplat : public Component {
 public:
  float reach = 3;       ///< metres searched for a surface, > 0
  float seconds = 25;    ///< how long the stain stays, > 0
  float minSize = 0.35;  ///< metres across, drawn at random between the two
  float maxSize = 0.8f;

  static void Describe(Schema<BloodSplat>& s);

  void OnFirstFrame() override;
};

}  // namespace rw
