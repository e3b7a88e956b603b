/*
 * Empties a frame's lists for refilling; the ambient colour stays as set.
 */
#include "platform/rendering/frame.h"

namespace rw {

void Frame::Clear() {
  views.clear();
  meshes.clear();
  lights.clear();
  sprites.clear();
  ribbons.clear();
}

}  // namespace rw
