#pragma once

// The video-ad service, offline: no network and no third-party code. Each placement is a
// name ("rewardedVideo", "levelVideo", "respawnVideo", ...) that is ready or not; showing a
// ready placement plays a "video" for a fixed length of real time, which the viewer may skip.
// The result reaches the caller's callback on a later frame, never inside Show, as it would
// from a real ad network. Tests script readiness and results.

#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "platform/scene/scene_system.h"
#include "platform/scheduling.h"

namespace rw {

class Scene;

enum class AdShowResult {
  kFailed,    ///< the placement was not ready, or another video was showing
  kSkipped,   ///< the viewer closed the video before its end
  kFinished,  ///< watched to the end
};

/// "Failed", "Skipped" or "Finished".
std::string_view AdShowResultName(AdShowResult result);

class VideoAds final : public SceneSystem {
 public:
  using ResultCallback = std::function<void(AdShowResult)>;

  /// Seconds of real time a video plays.
  static constexpr float kDefaultVideoSeconds = 5.0f;

  /// `time` is the scene's clock; videos run on its unscaled time, so a paused game (time
  /// scale 0) still gets its video to the end. `videoSeconds` > 0.
  explicit VideoAds(const Time& time, float videoSeconds = kDefaultVideoSeconds);

  /// The scene's ad service, or null in a scene without ads.
  static VideoAds* Of(const Scene& scene);

  /// Every placement is ready unless marked otherwise.
  bool IsReady(std::string_view placement) const;
  void SetReady(std::string_view placement, bool ready);

  /// Plays the placement's video and reports how it ended. A placement that is not ready,
  /// or a call while another video is showing, reports kFailed. An empty callback is allowed.
  void Show(std::string_view placement, ResultCallback onResult);
  /// The viewer closes the video now; it reports kSkipped on the next frame.
  void Skip();

  bool showing() const { return current_.has_value(); }
  /// The placement on screen, or empty.
  std::string_view showingPlacement() const;
  /// Seconds of real time left in the video on screen, or 0.
  float remainingSeconds() const;

  /// The next Show of `placement` ends at once with `result` instead of playing: the
  /// result is reported on the next frame. Queued results are used in order.
  void QueueResult(std::string_view placement, AdShowResult result);

  /// Frame step 1 (docs/architecture.md): advances the video and delivers the results that are due.
  void PollInput() override;

 private:
  struct Showing {
    std::string placement;
    ResultCallback onResult;
    double endTime;                      // unscaled seconds
    std::optional<AdShowResult> result;  // decided; reported on the next poll
  };
  struct Pending {
    ResultCallback onResult;
    AdShowResult result;
  };

  const Time& time_;
  float videoSeconds_;
  std::map<std::string, bool, std::less<>> notReady_;
  std::map<std::string, std::deque<AdShowResult>, std::less<>> scripted_;
  std::optional<Showing> current_;
  std::deque<Pending> pending_;
};

}  // namespace rw
