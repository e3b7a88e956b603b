/*
 * Runs AdManager on a stage of two small scenes, with video results and random draws queued
 * beforehand so that each outcome is fixed. The fixture starts every test in Yard with ads
 * switched on. A test queues its result or draw, calls one ad method, then steps frames and looks
 * at the running scene, the money, the player's life or the overlay. Queuing has to come before
 * the call that uses it.
 */
#include "ads/ad_manager.h"

#include <gtest/gtest.h>

#include <string>

#include "ads/video_ad_overlay.h"
#include "menus/game_manager.h"
#include "platform/log.h"
#include "platform/ui.h"
#include "player/player.h"
#include "state/preference_keys.h"
#include "support/content_stage.h"

namespace rw {
namespace {

using testing::ContentStage;

// Each scene brings the ad object, as every real scene does; the arriving copy removes itself.
const std::string kAds = R"({"name": "Ads", "components": [{"type": "AdManager"}],
  "children": [{"name": "Overlay", "components": [{"type": "RectTransform"}, {"type": "Canvas"},
    {"type": "VideoAdOverlay", "fields": {"panel": "@Ads/Overlay/Panel",
      "countdownText": "@Ads/Overlay/Panel/Countdown"}}],
    "children": [{"name": "Panel", "components": [{"type": "RectTransform"}, {"type": "Image"}],
      "children": [{"name": "Countdown", "components": [{"type": "RectTransform"},
                                                        {"type": "Text"}]}]}]}]})";
// Only this scene has a player, so the player() helper works in Yard and not in the menu.
const std::string kLevel = R"({"objects": [)" + kAds + R"(,
  {"name": "Player", "tag": "Player", "components": [{"type": "Player"}]}]})";
const std::string kMenu = R"({"objects": [)" + kAds + R"(, {"name": "Menu"}]})";

class Ads : public ::testing::Test {
 protected:
  // Loads Yard before reading Instance, since the scene brings the manager. That first manager
  // outlives later scene changes, so the pointer kept here stays good for the whole test. Ads are
  // switched on last; a test that wants them off overwrites the key.
  void SetUp() override {
    ASSERT_FALSE(stage.loader->LoadNow("Yard").has_value());
    manager = AdManager::Instance;
    ASSERT_NE(manager, nullptr);
    stage.preferences.SetInt(keys::kEnableAds, 1);
  }

  // Looks the player up afresh on every call, because a reload of Yard replaces the object. It
  // dereferences without a check, so Yard must be the running scene.
  Player& player() { return *stage.scene().FindWithTag("Player")->GetComponent<Player>(); }
  /// Steps a few frames and names the scene that is running by then.
  std::string SceneAfterFrames(int frames) {
    // The steps let a queued result arrive and start a load; FinishLoading then brings that load
    // to its end, so the name returned is that of the new scene.
    for (int i = 0; i < frames; ++i) stage.world.Step();
    stage.FinishLoading();
    return stage.loader->activeSceneName();
  }
  bool SceneChangeStarted() const { return stage.loader->loading(); }

  ContentStage stage{{{"MenuScene", kMenu}, {"Yard", kLevel}}, {"MenuScene", "Yard"}, 2.0f};
  AdManager* manager = nullptr;
};

// In Yard a finished video only writes its log line: the 10 stored beforehand is still 10
// afterwards.
TEST_F(Ads, AFinishedRewardedVideoOutsideTheMenuPaysNothing) {
  stage.preferences.SetInt(keys::kMoney, 10);
  stage.ads->QueueResult(AdManager::kRewardedVideo, AdShowResult::kFinished);
  log::LogCapture log;
  manager->ShowRewardedAd();
  SceneAfterFrames(2);
  EXPECT_EQ(stage.preferences.GetInt(keys::kMoney), 10);
  // Must hold before the first line is read, as indexing an empty list is undefined.
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_EQ(log.lines()[0].text, "The ad was successfully shown.");
}

TEST_F(Ads, WithAdsOffRestartAndMenuLoadAtOnceWithoutADraw) {
  stage.preferences.SetInt(keys::kEnableAds, 0);
  // A draw of 0 would choose the video if it were made. Finding it still queued after the call
  // shows that the ads switch is looked at before the random source.
  stage.world.random().Queue({0.0f});
  manager->resetLevelAd();
  EXPECT_FALSE(stage.ads->showing());
  EXPECT_TRUE(SceneChangeStarted());
  EXPECT_EQ(stage.world.random().Queued(), 1u);
  EXPECT_EQ(SceneAfterFrames(1), "Yard");

  manager->returnToMenuAd();
  EXPECT_FALSE(stage.ads->showing());
  EXPECT_EQ(SceneAfterFrames(1), "MenuScene");
  EXPECT_EQ(AdManager::Instance, manager) << "the first ad object lives on";
}

TEST_F(Ads, RestartVideoPlaysBelowItsProbabilityAndTheLevelReloadsAfterEveryResult) {
  for (AdShowResult result :
       {AdShowResult::kFailed, AdShowResult::kSkipped, AdShowResult::kFinished}) {
    stage.ads->QueueResult(AdManager::kLevelVideo, result);
    // Just below the restart bound of 0.75, so the video plays.
    stage.world.random().Queue({0.74f});
    manager->resetLevelAd();
    EXPECT_FALSE(SceneChangeStarted()) << "the video plays over the old scene";
    EXPECT_EQ(SceneAfterFrames(2), "Yard") << AdShowResultName(result);
    EXPECT_FALSE(stage.ads->showing());
  }
}

// The comparison is strict: a draw equal to the bound plays no video. The bound is 0.75 for a
// restart and 0.7 for the menu, so 0.69 plays and 0.7 does not. The unready rows use low draws,
// 0.1 and 0, to show that readiness alone can rule the video out.
TEST_F(Ads, DrawAtTheProbabilityOrAnUnreadyVideoLoadsAtOnce) {
  const struct {
    void (AdManager::*call)();
    float draw;
    bool ready;
    bool video;
  } cases[] = {
      {&AdManager::resetLevelAd, 0.75f, true, false},
      {&AdManager::resetLevelAd, 0.1f, false, false},
      {&AdManager::returnToMenuAd, 0.69f, true, true},
      {&AdManager::returnToMenuAd, 0.7f, true, false},
      {&AdManager::returnToMenuAd, 0.0f, false, false},
  };
  for (const auto& c : cases) {
    stage.ads->SetReady(AdManager::kLevelVideo, c.ready);
    stage.world.random().Queue({c.draw});
    (manager->*c.call)();
    EXPECT_EQ(stage.ads->showing(), c.video) << c.draw;
    EXPECT_EQ(SceneChangeStarted(), !c.video) << c.draw;
    // Ends the playing video so that its scene change happens now and the next row starts with
    // nothing showing.
    if (c.video) stage.ads->Skip();
    SceneAfterFrames(2);
  }
  EXPECT_EQ(stage.loader->activeSceneName(), "MenuScene");
}

// With ads on, the player revives only if the video is ready and finishes; a queued kFinished does
// not help when it is unready. With ads off, the last row revives despite an unready video and a
// queued failure.
TEST_F(Ads, SecondLifeComesOnlyFromAFinishedVideoOrAtOnceWithAdsOff) {
  const struct {
    int enableAds;
    bool ready;
    AdShowResult result;
    bool alive;
  } cases[] = {
      {1, true, AdShowResult::kFinished, true}, {1, true, AdShowResult::kSkipped, false},
      {1, true, AdShowResult::kFailed, false},  {1, false, AdShowResult::kFinished, false},
      {0, false, AdShowResult::kFailed, true},
  };
  for (const auto& c : cases) {
    stage.preferences.SetInt(keys::kEnableAds, c.enableAds);
    stage.ads->SetReady(AdManager::kRespawnVideo, c.ready);
    stage.ads->QueueResult(AdManager::kRespawnVideo, c.result);
    // Set again for each row, since the row before may have revived the player.
    player().dead = true;
    manager->respawnAd();
    stage.world.Step(2);
    EXPECT_EQ(!player().dead, c.alive)
        << c.enableAds << " " << c.ready << " " << AdShowResultName(c.result);
    EXPECT_FALSE(SceneChangeStarted());
  }
}

TEST_F(Ads, OverlayCoversTheGameWithACountdownUntilSkipped) {
  SceneObject* panel = stage.scene().Find("Ads/Overlay/Panel");
  Text* countdown = stage.scene().Find("Ads/Overlay/Panel/Countdown")->GetComponent<Text>();
  stage.world.Step();
  EXPECT_FALSE(panel->activeSelf());

  // No result is queued here, so the video keeps running until the test skips it.
  stage.world.random().Queue({0.0f});
  manager->returnToMenuAd();
  stage.world.Step();
  EXPECT_TRUE(panel->activeSelf());
  EXPECT_EQ(countdown->text, "Video ends in 2");
  stage.world.StepSeconds(1.5);
  EXPECT_EQ(countdown->text, "Video ends in 1");
  EXPECT_FALSE(SceneChangeStarted());

  stage.scene().Find("Ads/Overlay")->GetComponent<VideoAdOverlay>()->Skip();
  EXPECT_EQ(SceneAfterFrames(3), "MenuScene");
  EXPECT_FALSE(stage.scene().Find("Ads/Overlay/Panel")->activeSelf());
}

}  // namespace
}  // namespace rw
