#pragma once

// Spins its object about its own z axis at a constant rate: a helicopter's rotor.

#include "platform/scene.h"

namespace rw {

template <class T>
class Schema;

class RotateHelicopterBlade : public Component {
 public:
  static void Describe(Schema<RotateHelicopterBlade>& s);

  /// Degrees per second.
  float speed = 10;

  void FrameTick() override;
};

}  // namespace rw
