#pragma once

#include <memory>

#include "platform/rendering/material.h"
#include "platform/schema.h"
#include "platform/ui/graphic.h"

namespace rw {

/// A number held within [0, 1]: assignments clamp, and NaN reads as 0.
class UnitFraction {
 public:
  UnitFraction(float value = 1) { *this = value; }
  UnitFraction& operator=(float value);
  operator float() const;

 private:
  float value_ = 1;  // the only member: content writes it as a plain float
};

template <>
inline const ValueType& ValueTypeOf<UnitFraction>() {
  return ValueTypeOf<float>();
}

enum class FillMethod { Horizontal, Vertical, Radial360 };

/// A coloured rectangle or a picture, optionally drawn only in part ("filled") for bars
/// and rings.
class Image : public Graphic {
 public:
  enum class Type { Simple, Filled };

  /// Stretched over the rectangle and tinted by the colour; none draws the plain colour.
  std::shared_ptr<const Texture> sprite;
  Type type = Type::Simple;
  FillMethod fillMethod = FillMethod::Horizontal;
  /// The share drawn when filled, clamped to [0, 1].
  UnitFraction fillAmount{1};
  /// Where filling starts. Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top.
  /// Radial: 0 bottom, 1 right, 2 top, 3 left.
  int fillOrigin = 0;
  /// Radial fills sweep clockwise from the origin.
  bool fillClockwise = true;

  static void Describe(Schema<Image>& s);

  void Paint(UiPaint& paint) const override;
};

}  // namespace rw
