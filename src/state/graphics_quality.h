#pragma once

// The game's four graphics quality levels (0 to 3, stored under "GraphicsQuality"): each
// picks one of the engine's quality levels 1 to 4 and switches four screen effects.

#include <optional>

namespace rw {

class QualitySettings;
class SceneObject;
struct PostProcessProfile;

struct GraphicsQualityLevel {
  int engineLevel;  ///< 1 to 4; the engine's level 0 is never chosen
  bool colorGrading;
  bool bloom;
  bool ambientOcclusion;
  bool vignette;
};

inline constexpr int kGraphicsQualityLevelCount = 4;

/// The table row for a game level, or nothing outside 0 to 3.
std::optional<GraphicsQualityLevel> FindGraphicsQualityLevel(int level);

/// Applies a game level: the four effects of `profile` (other effects keep their state), the
/// engine level, and activates `lights` (never deactivates it). Either pointer may be null.
/// A level outside 0 to 3 changes nothing and gives false. Stores nothing: this is the
/// menu's rule, which levels follow with a store afterwards.
bool ApplyGraphicsQuality(int level, PostProcessProfile* profile, QualitySettings& quality,
                          SceneObject* lights);

}  // namespace rw
