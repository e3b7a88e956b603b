#pragma once

#include "platform/math.h"
#include "platform/scene/component.h"

namespace rw {

class Canvas;
template <class T>
class Schema;

/// An axis-aligned rectangle.
struct Rect {
  Vector2 min{0, 0};
  Vector2 max{0, 0};

  Vector2 size() const { return max - min; }
  Vector2 center() const { return (min + max) * 0.5f; }
  /// Edges included.
  bool Contains(Vector2 point) const {
    return point.x >= min.x && point.x <= max.x && point.y >= min.y && point.y <= max.y;
  }
};

/// Where a UI element sits inside its parent's rectangle. Positions and sizes are UI units
/// of the canvas (reference pixels); the canvas maps them to screen pixels. The object's
/// transform contributes its local scale (x, y) around the pivot, and its local position
/// (x, y) is the element's localPosition(): the pivot relative to the parent's pivot. That
/// and `anchoredPosition` are two views of one place, so a component may move the element
/// through either; whenever the layout is read, a transform moved since the last reading
/// gives the element its place, and the transform is then brought up to date. Its rotation
/// is not used by the UI.
class RectTransform : public Component {
 public:
  /// Fractions of the parent's rectangle (0 = left/bottom, 1 = right/top) that the
  /// element's corners hang from.
  Vector2 anchorMin{0.5f, 0.5f};
  Vector2 anchorMax{0.5f, 0.5f};
  /// The element's own reference point as a fraction of its rectangle.
  Vector2 pivot{0.5f, 0.5f};
  /// The pivot's offset from the anchors' reference point, UI units. Mutable: reading the
  /// layout takes over a place given through the transform.
  mutable Vector2 anchoredPosition{0, 0};
  /// The size beyond the span of the anchors, UI units; the whole size when the anchors meet.
  Vector2 sizeDelta{100, 100};

  static void Describe(Schema<RectTransform>& s);

  /// The element's rectangle relative to its own pivot, UI units.
  Rect rect() const;
  /// The element's rectangle on the screen, pixels.
  Rect screenRect() const;
  /// Screen pixels per local UI unit, on each axis (the canvas scale times local scales).
  Vector2 screenScale() const;
  /// The pivot's screen position, pixels.
  Vector2 position() const;
  /// Moves the element so its pivot lands on `screenPoint` (pixels).
  void SetPosition(Vector2 screenPoint);
  /// The pivot relative to the parent's pivot, in the parent's UI units.
  Vector2 localPosition() const;
  void SetLocalPosition(Vector2 local);
  /// Changes `sizeDelta` so that rect() gets this size.
  void SetSize(Vector2 size);

  /// Maps a screen point into this element's local space (relative to its pivot, UI
  /// units). False when the element has no extent on the screen (a zero scale).
  bool ScreenToLocal(Vector2 screenPoint, Vector2& localPoint) const;

  /// The canvas this element is drawn on (the outermost one above it), or null.
  Canvas* canvas() const;
  RectTransform* parentRect() const;

 private:
  /// How local UI units of this element map to screen pixels: screen = origin + scale * local.
  struct Placement {
    Vector2 origin{0, 0};  ///< the pivot's screen position
    Vector2 scale{1, 1};
    Rect rect;                      ///< relative to the pivot
    Vector2 anchorReference{0, 0};  ///< in the parent's space
  };
  Placement Place() const;
  Placement PlaceIn(const Placement& parent) const;
  Placement ParentPlacement() const;
  /// The screen, for an element without a RectTransform above it; `own` is its canvas.
  Placement ScreenPlacement(const Canvas* own) const;
  /// Reconciles `anchoredPosition` with the transform's local position for an anchor
  /// reference point (the parent's UI units) and returns the pivot's local position.
  Vector2 SettlePosition(Vector2 anchorReference) const;

  /// The transform's local position (x, y) as the layout last left it.
  mutable Vector2 settledLocal_{0, 0};
};

/// A screen point (pixels) in the local space of `rect` (relative to its pivot, UI units).
bool ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vector2 screenPoint,
                                        Vector2& localPoint);
bool RectangleContainsScreenPoint(const RectTransform& rect, Vector2 screenPoint);

}  // namespace rw
