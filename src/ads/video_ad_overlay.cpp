/*
 * Copies the video service's state to the overlay each frame and keeps none itself, so the panel
 * closes on the first tick after a video ends, however it ended.
 */
#include "ads/video_ad_overlay.h"

#include <cmath>
#include <string>

#include "platform/ui.h"
#include "platform/video_ads.h"

namespace rw {

void VideoAdOverlay::OnCreate() {
  if (panel) panel->SetActive(false);
}

void VideoAdOverlay::FrameTick() {
  const VideoAds* ads = VideoAds::Of(scene());
  const bool showing = ads && ads->showing();
  if (panel && panel->activeSelf() != showing) panel->SetActive(showing);
  if (showing && countdownText) {
    // With 0.2 s left this gives 1, not 0.
    const int seconds = static_cast<int>(std::ceil(ads->remainingSeconds()));
    countdownText->text = "Video ends in " + std::to_string(seconds);
  }
}

void VideoAdOverlay::Skip() {
  if (VideoAds* ads = VideoAds::Of(scene()); ads && ads->showing()) ads->Skip();
}

}  // namespace rw
