/*
 * Turns a model by dragging: the pointer callbacks record the position and the drag flag, and
 * FrameTick applies the movement since the last frame.
 */
#include "menus/rotate_item.h"

namespace rw {

void RotateItem::OnFirstFrame() {
  _rotation = Vector3(0, 0, 0);
}

void RotateItem::FrameTick() {
  if (!_isRotating) return;
  _mouseOffset = pointer_ - _mouseReference;
  // At sensitivity 0.4, moving 10 pixels right gives a yaw of -4 degrees.
  _rotation = Vector3(-_mouseOffset.y * _sensitivity, -_mouseOffset.x * _sensitivity, 0);
  transform().Rotate(Vector3(0, 1, 0), _rotation.y, Space::World);
  transform().Rotate(Vector3(1, 0, 0), _rotation.x, Space::Self);
  // Without this step a pointer held still would keep turning the model.
  _mouseReference = pointer_;
}

void RotateItem::OnPointerDown(PointerEvent& event) {
  _isRotating = true;
  pointer_ = Vector3(event.position, 0);
  _mouseReference = pointer_;
}

void RotateItem::OnDrag(PointerEvent& event) {
  pointer_ = Vector3(event.position, 0);
}

void RotateItem::OnPointerUp(PointerEvent&) {
  _isRotating = false;
}

}  // namespace rw
