#pragma once

namespace rw {

class Scene;

/// The advertising object's side the menu calls: the free video of the get-more-money
/// screen and the interstitial hook of the screen switches.
class MenuAdPlacements {
 public:
  virtual ~MenuAdPlacements() = default;
  /// The "rewardedVideo", when ready; it pays into the menu when watched to the end.
  virtual void ShowRewardedAd() = 0;
  /// The interstitial entry point; it shows nothing.
  virtual void PlayNormalAdProbability(float probability) = 0;
};

/// The placements among the scene's top-level objects, or null.
MenuAdPlacements* FindMenuAdPlacements(const Scene& scene);

}  // namespace rw
