/*
 * Binds C++ members to string names for the schema and puts both component types in the registry.
 * The strings are independent of the identifiers, so renaming a member leaves its published name
 * unchanged. AdManager's result handlers are not bound; its show methods take them as member
 * pointers.
 */
#include "ads/ad_manager.h"
#include "ads/ads_components.h"
#include "ads/video_ad_overlay.h"
#include "platform/schema.h"
#include "platform/ui.h"

namespace rw {

void AdManager::Describe(Schema<AdManager>& s) {
  s.Method("ShowRewardedAd", &AdManager::ShowRewardedAd);
  s.Method("PlayNormalAd", &AdManager::PlayNormalAd);
  s.Method("PlayNormalAdProbability", &AdManager::PlayNormalAdProbability);
  s.Method("resetLevelAd", &AdManager::resetLevelAd);
  s.Method("returnToMenuAd", &AdManager::returnToMenuAd);
  s.Method("respawnAd", &AdManager::respawnAd);
}

void VideoAdOverlay::Describe(Schema<VideoAdOverlay>& s) {
  s.Field("panel", &VideoAdOverlay::panel);
  s.Field("countdownText", &VideoAdOverlay::countdownText);
  s.Method("Skip", &VideoAdOverlay::Skip);
}

void RegisterAdsComponents(ComponentRegistry& registry) {
  registry.Add<AdManager>("AdManager");
  registry.Add<VideoAdOverlay>("VideoAdOverlay");
}

}  // namespace rw
