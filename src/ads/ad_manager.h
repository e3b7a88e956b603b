#pragma once

// When the level videos of the offline ad service run and what each result grants: the
// video before a restart or a return to the menu, and the second life.

#include "menus/menu_ad_placements.h"
#include "platform/video_ads.h"
#include "player/player_ad_placements.h"

namespace rw {

template <class T>
class Schema;
class Player;

class AdManager : public PlayerAdPlacements, public MenuAdPlacements {
 public:
  static void Describe(Schema<AdManager>& s);

  /// The live instance, or null. A second one that arrives with a later scene removes itself.
  static inline AdManager* Instance = nullptr;

  static constexpr const char* kRewardedVideo = "rewardedVideo";
  static constexpr const char* kLevelVideo = "levelVideo";
  static constexpr const char* kRespawnVideo = "respawnVideo";
  /// A draw strictly below these allows the level video.
  static constexpr float kRestartVideoProbability = 0.75f;
  static constexpr float kMenuVideoProbability = 0.7f;
  /// Money a rewarded video watched to the end pays in the menu.
  static constexpr int kRewardedVideoMoney = 50;

  void OnCreate() override;
  void OnRemove() override;

  /// The free video of the menu's get-more-money screen, when it is ready.
  void ShowRewardedAd() override;
  /// Pays the menu when the video was watched to the end; elsewhere nothing is paid.
  void HandleShowResult(AdShowResult result);
  /// The menu's interstitial entry points: neither shows anything.
  void PlayNormalAd();
  void PlayNormalAdProbability(float probability) override;

  /// Restarts the level, maybe after a video.
  void resetLevelAd() override;
  void HandleShowResultLevel(AdShowResult result);
  /// Loads the menu scene, maybe after a video.
  void returnToMenuAd() override;
  void HandleShowResultReturnToMenu(AdShowResult result);
  /// The second life: at once with ads off, after a watched video otherwise; a video
  /// skipped, failed or not ready withdraws the offer.
  void respawnAd() override;
  void HandleShowResultRespawn(AdShowResult result);

 private:
  bool AdsEnabled();
  /// Shows `placement` when a draw allows it and it is ready; false when nothing is shown.
  bool MaybeShowLevelVideo(float probability, void (AdManager::*onResult)(AdShowResult));
  void Show(const char* placement, void (AdManager::*onResult)(AdShowResult));
  void ReloadLevel();
  void LoadMenu();
  Player* ScenePlayer();
  void RespawnPlayer();
  void WithdrawSecondLife();
};

}  // namespace rw
