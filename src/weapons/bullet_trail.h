#pragma once

#include "platform/scene.h"

namespace rw {

/// A shot's visible trail: flies along its own forward axis at 100 m/s, through walls too;
/// whoever places it removes it.
class BulletTrail : public Component {
 public:
  static constexpr float kSpeed = 100;  ///< metres per second

  void FrameTick() override;
};

}  // namespace rw
