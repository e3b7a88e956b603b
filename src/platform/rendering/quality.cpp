#include "platform/rendering/quality.h"

#include <algorithm>

namespace rw {

QualitySettings::QualitySettings()
    : levels_{{
          {"Fastest", 0.5f, false, 0, false, 1, 0, 100},
          {"Fast", 0.75f, false, 0, false, 1, 2, 300},
          // The fog hides what the farther lamps would light: the middle levels light a
          // frame with the nearest few only, the filtered shadow edges hide a coarser map,
          // and the 3D view (not the HUD) is drawn at nine tenths of the window and
          // smoothed by the multisampling; the time goes to texture, fog and sky instead.
          {"Good", 0.9f, false, 0, false, 2, 2, 1000},
          {"Beautiful", 0.9f, true, 512, true, 2, 4, 2000},
          {"Fantastic", 1.0f, true, 2048, true, 4, 8, 4000},
      }} {}

void QualitySettings::SetQualityLevel(int level, bool applyExpensiveChanges) {
  (void)applyExpensiveChanges;
  level_ = std::clamp(level, 0, kLevelCount - 1);
}

}  // namespace rw
