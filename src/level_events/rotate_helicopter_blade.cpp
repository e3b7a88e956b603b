/*
 * Scales the turn by frame time, so at speed 10 a 0.02 s frame turns it 0.2 degrees.
 */
#include "level_events/rotate_helicopter_blade.h"

namespace rw {

void RotateHelicopterBlade::FrameTick() {
  transform().Rotate(Vector3{0, 0, 1}, speed * scene().time().deltaTime);
}

}  // namespace rw
