#pragma once

#include "platform/rendering/material.h"
#include "platform/scene/component.h"

namespace rw {

template <class T>
class Schema;

enum class LightType { Directional, Point };

/// A directional light shines along its object's forward axis; a point light from its
/// object's position, fading to nothing at `range`.
class Light : public Component {
 public:
  LightType type = LightType::Directional;
  Color color{1, 1, 1, 1};
  float intensity = 1;  ///< multiplies the colour, >= 0
  float range = 10;     ///< metres, point lights only, > 0
  /// Casts shadows where the quality level has shadows; only the brightest directional
  /// light does.
  bool shadows = true;

  static void Describe(Schema<Light>& s);
};

}  // namespace rw
