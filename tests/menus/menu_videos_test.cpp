// The menu's videos: the free video of the get-more-money screen pays only when watched to
// the end and only in the menu; the screen switches' ad hook never shows one.

#include <gtest/gtest.h>

#include "ads/ad_manager.h"
#include "fresh_menu.h"
#include "platform/log.h"
#include "platform/video_ads.h"
#include "state/preference_keys.h"

namespace rw {
namespace {

using testing::FreshMenu;

// The starting 75 grows by 50 to 125 for a finished video and stays at 75 for a skipped or failed
// one. A skip is logged as information and a failure as an error.
TEST(MenuVideos, TheFreeVideoPaysFiftyOnlyWhenWatchedToTheEnd) {
  const struct {
    AdShowResult result;
    int money;
    log::Level level;
    const char* line;
  } cases[] = {
      {AdShowResult::kFinished, 125, log::Level::kInfo, "The ad was successfully shown."},
      {AdShowResult::kSkipped, 75, log::Level::kInfo,
       "The ad was skipped before reaching the end."},
      {AdShowResult::kFailed, 75, log::Level::kError, "The ad failed to be shown."},
  };
  for (const auto& c : cases) {
    FreshMenu shipped;
    shipped.Build();
    shipped.stage.preferences.SetInt(keys::kEnableAds, 0);  // the free video ignores it
    VideoAds& ads = *VideoAds::Of(shipped.world.scene());
    // The outcome must be queued before the watch button is tapped, since the tap starts the
    // video.
    ads.QueueResult(AdManager::kRewardedVideo, c.result);
    ASSERT_TRUE(shipped.Tap("MainMenu/FreeGemsButton"));
    // The capture starts after the money screen is open, so the single line expected below can
    // come only from the video.
    log::LogCapture log;
    ASSERT_TRUE(shipped.Tap("MoneyScreen/Panel/FromMenu/WatchButton"));
    // The result arrives through the world's steps and not inside the tap, so money and log are
    // read after two of them.
    shipped.world.Step(2);
    EXPECT_EQ(shipped.Stored(keys::kMoney), c.money) << c.line;
    EXPECT_EQ(shipped.TextAt("Balances/Money"), std::to_string(c.money)) << c.line;
    ASSERT_EQ(log.lines().size(), 1u) << c.line;
    EXPECT_EQ(log.lines()[0].text, c.line);
    EXPECT_EQ(log.lines()[0].level, c.level) << c.line;
  }
}

// The three screens run on one menu and one store, so the payments add up: 75 + 3 * 50 = 225. A
// sub-screen whose button paid nothing or paid twice would change the total.
TEST(MenuVideos, EachMoneySubScreenOffersTheVideo) {
  FreshMenu shipped;
  shipped.Build();
  VideoAds& ads = *VideoAds::Of(shipped.world.scene());
  for (const int screen : {0, 1, 2}) {
    // Opened directly by number, which spares the test the walk through the armory and the crates.
    shipped.menu().EnableMoneyScreen(screen);
    const char* sub = screen == 0 ? "FromMenu" : screen == 1 ? "FromArmory" : "FromCrates";
    ads.QueueResult(AdManager::kRewardedVideo, AdShowResult::kFinished);
    log::LogCapture quiet;
    ASSERT_TRUE(shipped.Tap("MoneyScreen/Panel/" + std::string(sub) + "/WatchButton")) << sub;
    shipped.world.Step(2);
  }
  EXPECT_EQ(shipped.Stored(keys::kMoney), 75 + 3 * 50);
}

// An unready video must not start late either. The wait runs one second past the length of a
// default video, by which time a payment made at its end would have arrived.
TEST(MenuVideos, AnUnreadyVideoShowsNothingAndPaysNothing) {
  FreshMenu shipped;
  shipped.Build();
  VideoAds& ads = *VideoAds::Of(shipped.world.scene());
  ads.SetReady(AdManager::kRewardedVideo, false);
  shipped.menu().FreeAd();
  EXPECT_FALSE(ads.showing());
  shipped.world.StepSeconds(VideoAds::kDefaultVideoSeconds + 1);
  EXPECT_EQ(shipped.Stored(keys::kMoney), 75);
}

// The taps walk through the switches in an order the shown screens allow, so each button is
// visible when its turn comes. The check after each tap names the switch at which a video started.
TEST(MenuVideos, TheScreenSwitchesNeverShowAVideo) {
  FreshMenu shipped;
  shipped.Build();
  VideoAds& ads = *VideoAds::Of(shipped.world.scene());
  const std::size_t queued = shipped.world.random().Queued();
  for (const char* tap :
       {"MainMenu/PlayButton", "SurvivorSelect/MissionsCard", "LevelSelect/BackButton",
        "SurvivorSelect/BackButton", "MainMenu/ArmoryButton", "Armory/BackButton",
        "MainMenu/CratesButton", "CrateOpen/OpenCrateButton"}) {
    ASSERT_TRUE(shipped.Tap(tap)) << tap;
    EXPECT_FALSE(ads.showing()) << tap;
  }
  // The crate gets 0.7 seconds to open before its confirm button is tapped.
  shipped.world.StepSeconds(0.7);
  ASSERT_TRUE(shipped.Tap("CrateOpen/ConfirmButton"));
  // Called directly because this build shows no win screen whose button could be tapped.
  shipped.menu().ExitWinScreen();
  shipped.world.StepSeconds(1);
  EXPECT_FALSE(ads.showing());
  EXPECT_EQ(shipped.world.random().Queued(), queued) << "the hooks draw nothing either";
}

// The label is checked along with the stored value, on the first build and after the first tap.
TEST(MenuVideos, TheAdsSwitchTogglesTheLevelVideosAndSaysWhichWay) {
  FreshMenu shipped;
  shipped.Build();
  EXPECT_EQ(shipped.TextAt("MainMenu/AdsButton/Label"), "LEVEL VIDEOS: ON");
  ASSERT_TRUE(shipped.Tap("MainMenu/AdsButton"));
  EXPECT_EQ(shipped.Stored(keys::kEnableAds), 0);
  EXPECT_EQ(shipped.TextAt("MainMenu/AdsButton/Label"), "LEVEL VIDEOS: OFF");
  // A value of 7 is neither of the two the switch writes. The tap must turn it into 1, so a toggle
  // that treated nonzero as on and wrote 0 would fail here.
  shipped.stage.preferences.SetInt(keys::kEnableAds, 7);
  ASSERT_TRUE(shipped.Tap("MainMenu/AdsButton"));
  EXPECT_EQ(shipped.Stored(keys::kEnableAds), 1);
}

}  // namespace
}  // namespace rw
