#pragma once

#include "platform/scene.h"

namespace rw {

template <class T>
class Schema;

/// A screen area over a 3D model: presses, drags and releases on it reach the RotateItem
/// of the model under `models`, so the model turns by touch and by mouse alike.
class TurntableArea : public Component {
 public:
  static void Describe(Schema<TurntableArea>& s);

  Ref<Transform> models;

  void OnPointerDown(PointerEvent& event) override;
  void OnDrag(PointerEvent& event) override;
  void OnPointerUp(PointerEvent& event) override;

 private:
  template <class Handler>
  void Forward(PointerEvent& event, Handler handler);
};

}  // namespace rw
