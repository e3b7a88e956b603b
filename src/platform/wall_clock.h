#pragma once

// The date and time of the player's desktop, for what follows calendar days (the daily
// reward) and what must happen a day later (the reminder). Tests and the developer
// controls set their own.

#include <cstdint>

#include "platform/scene/scene_system.h"

namespace rw {

class Scene;

struct WallTime {
  std::int64_t unixSeconds = 0;  ///< seconds since 1970-01-01 00:00 UTC
  int utcOffsetSeconds = 0;      ///< local time minus UTC at that moment (time zone, summer time)

  /// Days since 1970-01-01 of the local date.
  std::int64_t LocalDay() const;
};

class WallClock {
 public:
  virtual ~WallClock() = default;
  virtual WallTime Now() const = 0;

  /// The clock lent to the scene, else the desktop's.
  static const WallClock& Of(const Scene& scene);
};

/// The desktop's clock and its time zone.
class SystemWallClock final : public WallClock {
 public:
  WallTime Now() const override;
};

/// A clock that moves only when told: tests never wait for a day to pass.
class ManualWallClock final : public WallClock {
 public:
  explicit ManualWallClock(WallTime start = {}) : now_(start) {}
  WallTime Now() const override { return now_; }
  void Set(WallTime now) { now_ = now; }
  void Advance(std::int64_t seconds) { now_.unixSeconds += seconds; }

 private:
  WallTime now_;
};

/// Lends a clock to a scene: `scene.AddSystem<SceneWallClock>(clock)`; it must outlive the
/// scene.
class SceneWallClock final : public SceneSystem {
 public:
  explicit SceneWallClock(const WallClock& clock) : clock_(clock) {}
  const WallClock& clock() const { return clock_; }

 private:
  const WallClock& clock_;
};

}  // namespace rw
