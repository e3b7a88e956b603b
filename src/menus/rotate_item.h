#pragma once

// A model the player turns by dragging over it: each frame it turns by the pixels dragged
// since the last one. It also names the weapon it shows, for the crates.

#include <string>

#include "platform/math.h"
#include "platform/scene.h"

namespace rw {

template <class T>
class Schema;

class RotateItem : public Component {
 public:
  static void Describe(Schema<RotateItem>& s);

  /// Degrees per pixel dragged.
  float _sensitivity = 0.4f;
  Vector3 _mouseReference{0, 0, 0};
  Vector3 _mouseOffset{0, 0, 0};
  Vector3 _rotation{0, 0, 0};
  bool _isRotating = false;
  int weaponId = 0;
  std::string weaponName;

  void OnFirstFrame() override;
  void FrameTick() override;
  void OnPointerDown(PointerEvent& event) override;
  void OnDrag(PointerEvent& event) override;
  void OnPointerUp(PointerEvent& event) override;

 private:
  Vector3 pointer_{0, 0, 0};  // the pressing pointer's latest position, pixels
};

}  // namespace rw
