#pragma once

#include "platform/rendering/material.h"

namespace rw {

/// Screen effects applied after a camera has drawn. An authored asset, shared by the
/// cameras that hold it: a flag switched here holds in every scene that uses the profile.
struct PostProcessProfile {
  struct ColorGrading {
    bool enabled = false;
    float exposure = 0;       ///< stops, any value
    float contrast = 1.1f;    ///< 1 leaves contrast as it is, >= 0
    float saturation = 1.1f;  ///< 0 grey, 1 unchanged
    Color tint{1, 1, 1, 1};   ///< multiplies the graded colour
  };
  struct Bloom {
    bool enabled = false;
    float threshold = 0.8f;  ///< brightness (0 to 1) above which pixels glow
    float intensity = 1;     ///< how strongly the glow is added, >= 0
    float blurSize = 1;      ///< blur radius in texels of the quarter-size glow image, >= 0
    int iterations = 3;      ///< blur passes, 1 to 8
  };
  struct AmbientOcclusion {
    bool enabled = false;
    float intensity = 0.8f;  ///< darkening of creases, 0 to 1
    float radius = 0.5f;     ///< metres around a point that can shade it, > 0
  };
  struct Vignette {
    bool enabled = false;
    float intensity = 0.45f;  ///< darkening at the corners, 0 to 1
    float smoothness = 0.4f;  ///< width of the falloff, 0 to 1
    Color color{0, 0, 0, 1};
  };
  /// Not switched by the graphics quality; kept as authored.
  struct Grain {
    bool enabled = false;
    float intensity = 0.05f;  ///< 0 to 1
  };

  /// Distance haze over the lit surfaces and the sky behind them. Not switched by the
  /// graphics quality: the far walls are meant to fade at every level.
  struct Fog {
    bool enabled = false;
    Color color{0.2f, 0.22f, 0.28f, 1};  ///< the haze, and the sky at the horizon
    float density = 0.02f;               ///< per metre, >= 0; half hidden at about 0.83 / density
    Color skyColor{0.05f, 0.06f, 0.1f, 1};  ///< the sky straight up
    Color moonColor{0.6f, 0.65f, 0.8f, 1};  ///< the glow in the sky opposite the main light
  };

  ColorGrading colorGrading;
  Bloom bloom;
  AmbientOcclusion ambientOcclusion;
  Vignette vignette;
  Grain grain;
  Fog fog;

  bool anyEnabled() const {
    return colorGrading.enabled || bloom.enabled || ambientOcclusion.enabled || vignette.enabled ||
           grain.enabled;
  }
};

}  // namespace rw
