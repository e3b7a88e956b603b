#pragma once

#include "platform/math.h"
#include "platform/scene/component.h"

namespace rw {

class Scene;
template <class T>
class Schema;

/// A screen-overlay canvas: the root of a UI tree, covering the whole screen. UI units
/// are pixels of the reference resolution; the canvas scales them with the screen size,
/// blending between matching the width (0) and matching the height (1) geometrically.
/// Put it on an object with a RectTransform; its own anchors and position are ignored.
class Canvas : public Component {
 public:
  Vector2 referenceResolution{1920, 1080};  ///< > 0 on both axes
  float matchWidthOrHeight = 0.5f;          ///< 0 to 1
  /// Canvases draw in increasing order (hierarchy order among equals); higher is in front.
  int sortingOrder = 0;

  static void Describe(Schema<Canvas>& s);

  /// Screen pixels per UI unit.
  float scaleFactor() const { return scaleFactor(screenSize()); }
  /// Screen pixels per UI unit on a screen of `screen` pixels.
  float scaleFactor(Vector2 screen) const;
  /// The screen size in pixels (from the scene's Input, or the default screen).
  Vector2 screenSize() const;
  /// The canvas's size in UI units.
  Vector2 size() const { return screenSize() / scaleFactor(); }

  void OnEnable() override;
  void OnDisable() override;
};

/// The screen size the UI lays out against: the scene's Input's, or 1920x1080.
Vector2 UiScreenSize(const Scene& scene);

}  // namespace rw
