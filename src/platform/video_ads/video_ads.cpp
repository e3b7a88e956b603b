/*
 * Show either starts the single video in current_ or settles the request without playing. Refused
 * and scripted requests wait in pending_, while Skip or the clock decides how a playing video
 * ends. PollInput gathers both kinds of result and then runs the callbacks, so nothing is reported
 * until it is called.
 */
#include "platform/video_ads.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "platform/scene.h"

namespace rw {

std::string_view AdShowResultName(AdShowResult result) {
  switch (result) {
    case AdShowResult::kFailed:
      return "Failed";
    case AdShowResult::kSkipped:
      return "Skipped";
    case AdShowResult::kFinished:
      return "Finished";
  }
  return "Failed";
}

VideoAds* VideoAds::Of(const Scene& scene) {
  return scene.FindSystem<VideoAds>();
}

VideoAds::VideoAds(const Time& time, float videoSeconds)
    : time_(time), videoSeconds_(std::max(videoSeconds, 0.001f)) {}

bool VideoAds::IsReady(std::string_view placement) const {
  auto found = notReady_.find(placement);
  return found == notReady_.end() || !found->second;
}

void VideoAds::SetReady(std::string_view placement, bool ready) {
  auto found = notReady_.find(placement);
  if (found == notReady_.end()) {
    // Stored negated, so that a name missing from the map reads as ready.
    notReady_.emplace(std::string(placement), !ready);
  } else {
    found->second = !ready;
  }
}

void VideoAds::Show(std::string_view placement, ResultCallback onResult) {
  // Checked before the script, so a refused call uses up no queued result.
  if (current_ || !IsReady(placement)) {
    pending_.push_back({std::move(onResult), AdShowResult::kFailed});
    return;
  }
  auto script = scripted_.find(placement);
  if (script != scripted_.end() && !script->second.empty()) {
    pending_.push_back({std::move(onResult), script->second.front()});
    script->second.pop_front();
    return;
  }
  current_ = Showing{std::string(placement), std::move(onResult),
                     time_.unscaledTime + videoSeconds_, std::nullopt};
}

void VideoAds::Skip() {
  // The first decision stands, and the video stays current until the next poll, so a Show before
  // then still fails.
  if (current_ && !current_->result) current_->result = AdShowResult::kSkipped;
}

std::string_view VideoAds::showingPlacement() const {
  return current_ ? std::string_view(current_->placement) : std::string_view();
}

float VideoAds::remainingSeconds() const {
  if (!current_ || current_->result) return 0;
  return static_cast<float>(std::max(0.0, current_->endTime - time_.unscaledTime));
}

void VideoAds::QueueResult(std::string_view placement, AdShowResult result) {
  auto script = scripted_.find(placement);
  if (script == scripted_.end()) {
    script = scripted_.emplace(std::string(placement), std::deque<AdShowResult>()).first;
  }
  script->second.push_back(result);
}

void VideoAds::PollInput() {
  // Callbacks may show the next video, so take the due results out before calling any.
  std::vector<Pending> due(pending_.begin(), pending_.end());
  pending_.clear();
  if (current_) {
    // A video of 5 s begun at 12 s finishes on the first poll at 17 s or later; a skip decided
    // before that poll still wins.
    if (!current_->result && time_.unscaledTime >= current_->endTime) {
      current_->result = AdShowResult::kFinished;
    }
    if (current_->result) {
      due.push_back({std::move(current_->onResult), *current_->result});
      // Emptied before the callbacks run, so one of them can start the next video without being
      // refused.
      current_.reset();
    }
  }
  for (auto& result : due) {
    if (result.onResult) result.onResult(result.result);
  }
}

}  // namespace rw
