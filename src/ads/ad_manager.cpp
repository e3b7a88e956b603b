/*
 * Puts video ads in front of restarting a level, returning to the menu and respawning, and pays
 * money for a rewarded one. Each request either starts an ad and leaves the next step to a result
 * handler, or takes that step at once when no ad is shown. One manager survives scene changes, so
 * it looks up the player, menu and loader when they are needed instead of storing them.
 */
#include "ads/ad_manager.h"

#include "menus/game_manager.h"
#include "menus/menu_manager.h"
#include "platform/log.h"
#include "platform/preferences.h"
#include "platform/scene_loading.h"
#include "player/player.h"
#include "state/preference_keys.h"

namespace rw {

// The first manager wins. A later one removes its whole root object, not just this component.
void AdManager::OnCreate() {
  if (Instance && Instance != this) {
    scene().Remove(transform().root().object());
    return;
  }
  Instance = this;
  scene().KeepAcrossScenes(transform().root().object());
}

// The check keeps the removal of a duplicate from clearing the pointer to the surviving manager.
void AdManager::OnRemove() {
  if (Instance == this) Instance = nullptr;
}

// Ads are off unless the preference is set to a nonzero value; a missing key or store counts as
// off.
bool AdManager::AdsEnabled() {
  PreferenceStore* store = PreferenceStore::Of(scene());
  return store && store->GetInt(keys::kEnableAds, 0) != 0;
}

void AdManager::Show(const char* placement, void (AdManager::*onResult)(AdShowResult)) {
  VideoAds* ads = VideoAds::Of(scene());
  if (!ads) return;
  // The callback holds a Ref, not a raw this, so a result that arrives after the manager is gone
  // is dropped.
  ads->Show(placement, [self = Ref<AdManager>(this), onResult](AdShowResult result) {
    if (AdManager* manager = self.get()) (manager->*onResult)(result);
  });
}

// True means the video was requested and onResult must carry on; false means the caller must act
// itself. With a probability of 0.25, a draw of 0.1 can show an ad and a draw of 0.25 cannot.
bool AdManager::MaybeShowLevelVideo(float probability, void (AdManager::*onResult)(AdShowResult)) {
  if (!AdsEnabled()) return false;
  const float draw = scene().random().Range(0.0f, 1.0f);
  const VideoAds* ads = VideoAds::Of(scene());
  if (draw >= probability || !ads || !ads->IsReady(kLevelVideo)) return false;
  Show(kLevelVideo, onResult);
  return true;
}

// Does not consult AdsEnabled, unlike the level videos.
void AdManager::ShowRewardedAd() {
  const VideoAds* ads = VideoAds::Of(scene());
  if (ads && ads->IsReady(kRewardedVideo)) Show(kRewardedVideo, &AdManager::HandleShowResult);
}

void AdManager::HandleShowResult(AdShowResult result) {
  switch (result) {
    case AdShowResult::kFailed:
      log::Error("The ad failed to be shown.");
      return;
    case AdShowResult::kSkipped:
      log::Info("The ad was skipped before reaching the end.");
      return;
    case AdShowResult::kFinished:
      log::Info("The ad was successfully shown.");
      break;
  }
  // Only a finished ad gets here. The money is credited through the menu, so a scene without one
  // pays nothing.
  SceneObject* menuObject = scene().FindWithTag("MainMenu");
  if (MenuManager* menu = menuObject ? menuObject->GetComponent<MenuManager>() : nullptr) {
    menu->UpdateMoney(kRewardedVideoMoney);
  }
}

void AdManager::PlayNormalAd() {}

void AdManager::PlayNormalAdProbability(float) {}

void AdManager::resetLevelAd() {
  if (!MaybeShowLevelVideo(kRestartVideoProbability, &AdManager::HandleShowResultLevel)) {
    ReloadLevel();
  }
}

// The result is ignored on purpose: a failed or skipped ad must still lead to the reload.
void AdManager::HandleShowResultLevel(AdShowResult) {
  ReloadLevel();
}

void AdManager::returnToMenuAd() {
  if (!MaybeShowLevelVideo(kMenuVideoProbability, &AdManager::HandleShowResultReturnToMenu)) {
    LoadMenu();
  }
}

void AdManager::HandleShowResultReturnToMenu(AdShowResult) {
  LoadMenu();
}

// With ads disabled the respawn is free. With ads enabled but no video ready, the offer is
// withdrawn.
void AdManager::respawnAd() {
  if (!AdsEnabled()) {
    RespawnPlayer();
    return;
  }
  const VideoAds* ads = VideoAds::Of(scene());
  if (ads && ads->IsReady(kRespawnVideo)) {
    Show(kRespawnVideo, &AdManager::HandleShowResultRespawn);
  } else {
    WithdrawSecondLife();
  }
}

void AdManager::HandleShowResultRespawn(AdShowResult result) {
  if (result == AdShowResult::kFinished) {
    RespawnPlayer();
  } else {
    // The request was the level's only one: an offer left on screen would do nothing.
    WithdrawSecondLife();
  }
}

void AdManager::ReloadLevel() {
  const SceneLoader* loader = SceneLoader::Of(scene());
  if (!loader) return;
  // A scene started by name from outside the build list has no index to reload by.
  if (loader->activeSceneBuildIndex() >= 0) {
    LoadThroughLoader(scene(), loader->activeSceneBuildIndex());
  } else if (!loader->activeSceneName().empty()) {
    LoadThroughLoader(scene(), loader->activeSceneName());
  }
}

void AdManager::LoadMenu() {
  LoadThroughLoader(scene(), std::string("MenuScene"));
}

// Returns null when the scene has no tagged player, so callers check before use.
Player* AdManager::ScenePlayer() {
  SceneObject* playerObject = scene().FindWithTag("Player");
  return playerObject ? playerObject->GetComponent<Player>() : nullptr;
}

void AdManager::RespawnPlayer() {
  if (Player* player = ScenePlayer()) player->Respawn();
}

void AdManager::WithdrawSecondLife() {
  if (Player* player = ScenePlayer()) player->WithdrawSecondLife();
}

}  // namespace rw
