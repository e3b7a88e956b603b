#pragma once

#include <array>
#include <string>

namespace rw {

/// What one engine quality level draws. Levels rise in cost from 0 to 4.
struct QualityLevel {
  std::string name;
  float renderScale = 1;     ///< fraction of the window's pixels the 3D view is drawn at, (0, 1]
  bool shadows = false;      ///< the main directional light casts shadows
  int shadowResolution = 0;  ///< texels per side of the shadow map
  bool softShadows = false;  ///< filtered shadow edges
  int msaaSamples = 1;       ///< 1 (off), 2 or 4
  int maxPointLights = 0;    ///< point lights lighting a frame, nearest first, 0 to 8
  int maxParticles = 0;      ///< sprites drawn per frame across all systems
};

/// The engine's five quality levels and the one in force, plus the frame-rate cap.
class QualitySettings {
 public:
  static constexpr int kLevelCount = 5;

  QualitySettings();

  /// Selects level `level` (clamped to 0..4). Every setting takes effect from the next
  /// frame drawn; `applyExpensiveChanges` is accepted for callers that ask for it, and
  /// the render targets are always rebuilt at once.
  void SetQualityLevel(int level, bool applyExpensiveChanges = true);
  int GetQualityLevel() const { return level_; }
  const QualityLevel& current() const { return levels_[level_]; }
  const QualityLevel& level(int index) const { return levels_.at(index); }
  /// Authored presets may replace the built-in ones.
  void SetLevel(int index, QualityLevel preset) { levels_.at(index) = std::move(preset); }

  /// Frames per second the windowed game aims for; <= 0 runs as fast as the display
  /// allows. Headless runs ignore it.
  int targetFrameRate = 60;

 private:
  std::array<QualityLevel, kLevelCount> levels_;
  int level_ = 3;
};

}  // namespace rw
