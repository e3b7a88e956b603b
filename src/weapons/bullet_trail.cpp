/*
 * Scales the step by frame time, so speed does not depend on frame rate.
 */
#include "weapons/bullet_trail.h"

namespace rw {

void BulletTrail::FrameTick() {
  Transform& own = transform();
  own.SetPosition(own.position() + own.forward() * (kSpeed * scene().time().deltaTime));
}

}  // namespace rw
