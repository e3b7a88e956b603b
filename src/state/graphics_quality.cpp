/*
 * Looks a game level up in a constant table and applies its row to the profile and the engine.
 */
#include "state/graphics_quality.h"

#include <array>

#include "platform/rendering/post_process.h"
#include "platform/rendering/quality.h"
#include "platform/scene.h"

namespace rw {
namespace {

// Indexed by game level, with columns in the struct's field order: level 2 gives engine level 3
// with everything on except ambient occlusion.
constexpr std::array<GraphicsQualityLevel, kGraphicsQualityLevelCount> kLevels{{
    {1, false, false, false, false},
    {2, true, false, false, false},
    {3, true, true, false, true},
    {4, true, true, true, true},
}};

}  // namespace

std::optional<GraphicsQualityLevel> FindGraphicsQualityLevel(int level) {
  // Must precede the cast, which would turn a negative level into a huge index.
  if (level < 0 || level >= kGraphicsQualityLevelCount) return std::nullopt;
  return kLevels[static_cast<std::size_t>(level)];
}

bool ApplyGraphicsQuality(int level, PostProcessProfile* profile, QualitySettings& quality,
                          SceneObject* lights) {
  const std::optional<GraphicsQualityLevel> row = FindGraphicsQualityLevel(level);
  // Tested before anything is touched, so false means nothing changed.
  if (!row) return false;
  if (profile) {
    profile->colorGrading.enabled = row->colorGrading;
    profile->bloom.enabled = row->bloom;
    profile->ambientOcclusion.enabled = row->ambientOcclusion;
    profile->vignette.enabled = row->vignette;
  }
  quality.SetQualityLevel(row->engineLevel, true);
  if (lights) lights->SetActive(true);
  return true;
}

}  // namespace rw
