#pragma once

// A screen element kept over a world object: the marker over the current objective.

#include "platform/math.h"
#include "platform/scene.h"

namespace rw {

class RectTransform;

template <class T>
class Schema;

class UIMarker : public Component {
 public:
  static void Describe(Schema<UIMarker>& s);

  /// The world object followed.
  Ref<Transform> target;
  /// The screen canvas the marker is placed on.
  Ref<RectTransform> canvasRect;
  /// World metres added to the target's x and y.
  Vector2 offset{0, 0};
  /// The marker's own rectangle, taken on its first frame.
  Ref<RectTransform> rect;

  void OnFirstFrame() override;
  /// After every frame tick, so it follows the target and the view of this frame.
  void LateTick() override;
};

}  // namespace rw
