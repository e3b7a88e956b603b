#include "platform/ui/image.h"

#include <cmath>
#include <glm/geometric.hpp>

#include "platform/ui/ui_paint.h"

namespace rw {
namespace {

// Radial fills are drawn as runs of cells of this grid, one column at a time.
constexpr int kRadialGrid = 64;

float StartAngle(int fillOrigin) {
  switch (fillOrigin) {
    case 1:
      return 0.0f;  // right
    case 2:
      return 90.0f;  // top
    case 3:
      return 180.0f;  // left
    default:
      return -90.0f;  // bottom
  }
}

/// A picture gives a radial fill its shape (a ring, say); without one the fill is the disc
/// inside the rectangle, as a gauge is read, not the rectangle's corners.
void PaintRadial(UiPaint& paint, Rect area, Vector4 color, const Image& image) {
  const float sweep = float(image.fillAmount) * 360.0f;
  const float start = StartAngle(image.fillOrigin);
  const Vector2 center = area.center();
  const Vector2 cell = area.size() / float(kRadialGrid);
  const bool disc = !image.sprite;
  auto included = [&](int column, int row) {
    const Vector2 point = area.min + cell * Vector2(column + 0.5f, row + 0.5f);
    const Vector2 offset = point - center;
    if (disc) {
      const Vector2 unit = offset / (area.size() * 0.5f);
      if (glm::dot(unit, unit) > 1.0f) return false;
    }
    const float angle = glm::degrees(std::atan2(offset.y, offset.x));
    float turned = image.fillClockwise ? start - angle : angle - start;
    turned = std::fmod(std::fmod(turned, 360.0f) + 360.0f, 360.0f);
    return turned <= sweep;
  };
  for (int column = 0; column < kRadialGrid; ++column) {
    int runStart = -1;
    for (int row = 0; row <= kRadialGrid; ++row) {
      const bool in = row < kRadialGrid && included(column, row);
      if (in && runStart < 0) runStart = row;
      if (!in && runStart >= 0) {
        paint.FillImagePart(area,
                            {area.min + cell * Vector2(column, runStart),
                             area.min + cell * Vector2(column + 1, row)},
                            color, image.sprite);
        runStart = -1;
      }
    }
  }
}

float ClampFraction(float value) {
  return std::isnan(value) ? 0.0f : std::fmin(1.0f, std::fmax(0.0f, value));
}

}  // namespace

UnitFraction& UnitFraction::operator=(float value) {
  value_ = ClampFraction(value);
  return *this;
}

// Content may have written any float straight into the field.
UnitFraction::operator float() const {
  return ClampFraction(value_);
}

void Image::Paint(UiPaint& paint) const {
  const RectTransform* rect = rectTransform();
  if (!rect) return;
  const Rect area = rect->screenRect();
  const Vector4 drawn = color * tint;
  const float fill = fillAmount;
  const bool disc = type == Type::Filled && fillMethod == FillMethod::Radial360 && !sprite;
  if (type == Type::Simple || (fill >= 1.0f && !disc)) {
    paint.FillImagePart(area, area, drawn, sprite);
    return;
  }
  if (fill <= 0.0f) return;
  Rect part = area;
  switch (fillMethod) {
    case FillMethod::Horizontal:
      if (fillOrigin == 1) {
        part.min.x = area.max.x - area.size().x * fill;
      } else {
        part.max.x = area.min.x + area.size().x * fill;
      }
      break;
    case FillMethod::Vertical:
      if (fillOrigin == 1) {
        part.min.y = area.max.y - area.size().y * fill;
      } else {
        part.max.y = area.min.y + area.size().y * fill;
      }
      break;
    case FillMethod::Radial360:
      PaintRadial(paint, area, drawn, *this);
      return;
  }
  paint.FillImagePart(area, part, drawn, sprite);
}

}  // namespace rw
