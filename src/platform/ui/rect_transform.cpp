/*
 * Computes UI layout on demand, from the screen down. Place recurses up through the parent
 * rectangles, then PlaceIn derives each level's origin, scale and rectangle from the one above.
 * Getters read that result, and setters work back from it to `anchoredPosition` or `sizeDelta`.
 * Even const reads can write, because PlaceIn calls SettlePosition, which brings
 * `anchoredPosition` and the transform into agreement.
 */
#include "platform/ui/rect_transform.h"

#include <cmath>

#include "platform/scene.h"
#include "platform/ui/canvas.h"

namespace rw {

RectTransform* RectTransform::parentRect() const {
  Transform* parent = transform().parent();
  return parent ? parent->object().GetComponent<RectTransform>() : nullptr;
}

Canvas* RectTransform::canvas() const {
  Canvas* outermost = nullptr;
  for (const SceneObject* at = &object(); at;) {
    // Keeps climbing after a find, so the last one, nearest the root, wins.
    if (Canvas* found = at->GetComponent<Canvas>()) outermost = found;
    Transform* parent = at->transform.parent();
    at = parent ? &parent->object() : nullptr;
  }
  return outermost;
}

RectTransform::Placement RectTransform::ParentPlacement() const {
  if (RectTransform* parent = parentRect()) return parent->Place();
  return ScreenPlacement(object().GetComponent<Canvas>());
}

RectTransform::Placement RectTransform::ScreenPlacement(const Canvas* own) const {
  // A top-level element: a canvas spans the screen in its own units; anything else lays
  // out against the bare screen.
  Placement screen;
  const Vector2 screenSize = UiScreenSize(scene());
  const float scale = own ? own->scaleFactor(screenSize) : 1.0f;
  screen.scale = {scale, scale};
  // A 1920 by 1080 screen at scale 2 is 960 by 540 units.
  screen.rect = {{0, 0}, screenSize / scale};
  return screen;
}

RectTransform::Placement RectTransform::PlaceIn(const Placement& parent) const {
  const Vector2 parentSize = parent.rect.size();
  const Vector2 anchorLow = parent.rect.min + parentSize * anchorMin;
  const Vector2 anchorHigh = parent.rect.min + parentSize * anchorMax;
  // For a parent 100 wide, anchors 0 and 1 with a `sizeDelta` of -20 give a width of 80, and a
  // centred pivot puts the rectangle at -40 to 40.
  const Vector2 size = anchorHigh - anchorLow + sizeDelta;
  Placement placed;
  placed.anchorReference = anchorLow + (anchorHigh - anchorLow) * pivot;
  const Vector2 local = SettlePosition(placed.anchorReference);
  placed.origin = parent.origin + parent.scale * local;
  const Vector3 ownScale = transform().localScale;
  placed.scale = parent.scale * Vector2(ownScale.x, ownScale.y);
  placed.rect = {-pivot * size, (Vector2(1, 1) - pivot) * size};
  return placed;
}

Vector2 RectTransform::SettlePosition(Vector2 anchorReference) const {
  Vector3& own = transform().localPosition;
  // A transform moved since the last settling wins over `anchoredPosition`; otherwise
  // `anchoredPosition` drives the transform. With the reference at 10 and 15 settled, a transform
  // set to 40 makes `anchoredPosition` 30.
  if (own.x != settledLocal_.x || own.y != settledLocal_.y) {
    anchoredPosition = Vector2(own.x, own.y) - anchorReference;
  }
  settledLocal_ = anchorReference + anchoredPosition;
  own.x = settledLocal_.x;
  own.y = settledLocal_.y;
  return settledLocal_;
}

RectTransform::Placement RectTransform::Place() const {
  // Hit tests place every element on each pointer move: one lookup of the parent per level.
  if (RectTransform* parent = parentRect()) return PlaceIn(parent->Place());
  const Canvas* own = object().GetComponent<Canvas>();
  const Placement screen = ScreenPlacement(own);
  if (!own) return PlaceIn(screen);
  // The canvas itself covers the screen, whatever its fields say.
  Placement canvas;
  canvas.scale = screen.scale;
  // Puts the rectangle's lower-left corner at pixel (0, 0) for any pivot, since origin and scaled
  // minimum cancel out.
  canvas.origin = screen.rect.size() * pivot * screen.scale;
  canvas.rect = {-pivot * screen.rect.size(), (Vector2(1, 1) - pivot) * screen.rect.size()};
  return canvas;
}

Rect RectTransform::rect() const {
  return Place().rect;
}

Rect RectTransform::screenRect() const {
  const Placement placed = Place();
  Vector2 a = placed.origin + placed.scale * placed.rect.min;
  Vector2 b = placed.origin + placed.scale * placed.rect.max;
  // A negative local scale swaps the corners, so they are sorted again for Contains to work.
  return {glm::min(a, b), glm::max(a, b)};
}

Vector2 RectTransform::screenScale() const {
  return Place().scale;
}

Vector2 RectTransform::position() const {
  return Place().origin;
}

void RectTransform::SetPosition(Vector2 screenPoint) {
  const Placement parent = ParentPlacement();
  // A parent of zero scale cannot be inverted, so the element stays where it is.
  if (parent.scale.x == 0 || parent.scale.y == 0) return;
  SetLocalPosition((screenPoint - parent.origin) / parent.scale);
}

Vector2 RectTransform::localPosition() const {
  const Placement placed = PlaceIn(ParentPlacement());
  // PlaceIn has already settled `anchoredPosition`, so a move made through the transform is
  // included.
  return placed.anchorReference + anchoredPosition;
}

void RectTransform::SetLocalPosition(Vector2 local) {
  // PlaceIn first absorbs any pending transform move. Without that, SettlePosition below would see
  // the move and overwrite the position just assigned.
  const Vector2 reference = PlaceIn(ParentPlacement()).anchorReference;
  anchoredPosition = local - reference;
  SettlePosition(reference);
}

void RectTransform::SetSize(Vector2 size) {
  // The anchor span stays fixed, so the difference goes wholly into `sizeDelta`: going from 180 to
  // 150 turns -20 into -50.
  sizeDelta += size - rect().size();
}

bool RectTransform::ScreenToLocal(Vector2 screenPoint, Vector2& localPoint) const {
  const Placement placed = Place();
  if (placed.scale.x == 0 || placed.scale.y == 0) return false;
  localPoint = (screenPoint - placed.origin) / placed.scale;
  return true;
}

bool ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vector2 screenPoint,
                                        Vector2& localPoint) {
  return rect.ScreenToLocal(screenPoint, localPoint);
}

bool RectangleContainsScreenPoint(const RectTransform& rect, Vector2 screenPoint) {
  return rect.screenRect().Contains(screenPoint);
}

}  // namespace rw
