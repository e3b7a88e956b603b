/*
 * Connects the menu to the advertising object and keeps the level video setting. The object is
 * looked up afresh on each call, and without one the video requests do nothing.
 */
#include "common/presentation.h"
#include "menus/menu_ad_placements.h"
#include "menus/menu_manager.h"
#include "platform/preferences.h"
#include "state/preference_keys.h"

namespace rw {
namespace {

/// The hook passes a probability for the interstitial; the interstitial shows nothing.
constexpr float kInterstitialProbability = 0.5f;

}  // namespace

void MenuManager::FreeAd() {
  if (MenuAdPlacements* ads = FindMenuAdPlacements(scene())) ads->ShowRewardedAd();
}

void MenuManager::RequestAd() {
  if (MenuAdPlacements* ads = FindMenuAdPlacements(scene())) {
    ads->PlayNormalAdProbability(kInterstitialProbability);
  }
}

void MenuManager::ToggleAds() {
  if (PreferenceStore* store = PreferenceStore::Of(scene())) {
    // A stored 1 becomes 0; any other value, or a missing one, becomes 1.
    store->SetInt(keys::kEnableAds, store->GetInt(keys::kEnableAds, 0) == 1 ? 0 : 1);
  }
  // Called after the write, since the label is read back from the store.
  ShowAdsToggle();
}

void MenuManager::ShowAdsToggle() {
  ShowText(adsToggleText,
           StoredInt(keys::kEnableAds) == 1 ? "LEVEL VIDEOS: ON" : "LEVEL VIDEOS: OFF");
}

}  // namespace rw
