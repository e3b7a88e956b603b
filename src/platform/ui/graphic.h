#pragma once

#include "platform/math.h"
#include "platform/scene/component.h"
#include "platform/ui/rect_transform.h"

namespace rw {

class UiPaint;
template <class T>
class Schema;

/// Something drawn in its object's RectTransform: the base of images and text labels.
/// Graphics draw in hierarchy order (parents before children, siblings in order), so
/// later ones cover earlier ones and are hit first.
class Graphic : public Component {
 public:
  Vector4 color{1, 1, 1, 1};  ///< RGBA, 0 to 1
  /// Pointer events stop at this element; a label or decoration turns it off.
  bool raycastTarget = true;
  /// Multiplies `color` while drawing; controls such as buttons set it for their states.
  Vector4 tint{1, 1, 1, 1};

  static void Describe(Schema<Graphic>& s);

  /// The rectangle it draws in: its object's RectTransform, or null.
  RectTransform* rectTransform() const;

  /// Whether a screen point (pixels) hits this element.
  virtual bool HitsScreenPoint(Vector2 screenPoint) const;
  /// Drawn after, and hit before, everything else (an open dropdown's list).
  virtual bool drawsOnTop() const { return false; }
  virtual void Paint(UiPaint& paint) const = 0;
};

}  // namespace rw
