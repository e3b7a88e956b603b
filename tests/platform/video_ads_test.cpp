/*
 * Drives the video ad system through its whole cycle: readiness, showing, skipping, failure and
 * scripted results. Tests call Show with a recording callback and step the world, because results
 * arrive during a later step and not inside Show or Skip. The fixture gives videos a length of two
 * seconds, which the step counts are chosen around.
 */
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "platform/video_ads.h"
#include "support/world.h"

namespace rw {
namespace {

using testing::World;

class VideoAdsTest : public ::testing::Test {
 protected:
  // The world must be declared before ads, since members are initialised in declaration order and
  // the reference points at a system owned by the world's scene.
  VideoAdsTest() : ads(world.scene().AddSystem<VideoAds>(world.scene().time(), 2.0f)) {}

  VideoAds::ResultCallback Record() {
    return [this](AdShowResult result) { results.push_back(result); };
  }

  World world;
  VideoAds& ads;
  std::vector<AdShowResult> results;
};

TEST_F(VideoAdsTest, PlacementsAreReadyUntilMarkedOtherwise) {
  EXPECT_TRUE(ads.IsReady("respawnVideo"));
  ads.SetReady("respawnVideo", false);
  EXPECT_FALSE(ads.IsReady("respawnVideo"));
  EXPECT_TRUE(ads.IsReady("levelVideo"));
  ads.SetReady("respawnVideo", true);
  EXPECT_TRUE(ads.IsReady("respawnVideo"));
}

TEST_F(VideoAdsTest, WatchedVideoFinishesAfterItsLengthAndNeverInsideShow) {
  ads.Show("rewardedVideo", Record());
  EXPECT_TRUE(ads.showing());
  EXPECT_EQ(ads.showingPlacement(), "rewardedVideo");
  EXPECT_TRUE(results.empty());
  // Together the two steps make 2.1 seconds: 1.9 stays just short of the video's length and the
  // further 0.2 passes it.
  world.StepSeconds(1.9);
  EXPECT_TRUE(results.empty());
  world.StepSeconds(0.2);
  ASSERT_EQ(results.size(), 1u);
  EXPECT_EQ(results[0], AdShowResult::kFinished);
  EXPECT_FALSE(ads.showing());
}

TEST_F(VideoAdsTest, VideoRunsOnRealTimeWhileTheGameIsPaused) {
  world.scene().time().timeScale = 0;
  ads.Show("levelVideo", Record());
  // At 60 frames a second, 130 steps last about 2.17 seconds of real time, although scaled game
  // time stands still.
  world.Step(130);
  ASSERT_EQ(results.size(), 1u);
  EXPECT_EQ(results[0], AdShowResult::kFinished);
}

TEST_F(VideoAdsTest, SkippingReportsSkippedOnTheNextFrame) {
  ads.Show("respawnVideo", Record());
  world.Step(10);
  ads.Skip();
  EXPECT_TRUE(results.empty());
  world.Step();
  ASSERT_EQ(results.size(), 1u);
  EXPECT_EQ(results[0], AdShowResult::kSkipped);
}

TEST_F(VideoAdsTest, NotReadyOrBusyShowsFail) {
  ads.SetReady("respawnVideo", false);
  ads.Show("respawnVideo", Record());
  ads.Show("levelVideo", Record());
  ads.Show("rewardedVideo", Record());  // levelVideo is on screen
  world.Step();
  // The two failures come from the first and third calls. The running levelVideo has reported
  // nothing yet and must not be disturbed by the refused request.
  ASSERT_EQ(results.size(), 2u);
  EXPECT_EQ(results[0], AdShowResult::kFailed);
  EXPECT_EQ(results[1], AdShowResult::kFailed);
  EXPECT_EQ(ads.showingPlacement(), "levelVideo");
}

TEST_F(VideoAdsTest, ScriptedResultsAreUsedInOrderPerPlacement) {
  ads.QueueResult("respawnVideo", AdShowResult::kSkipped);
  ads.QueueResult("respawnVideo", AdShowResult::kFinished);
  for (int i = 0; i < 2; ++i) {
    ads.Show("respawnVideo", Record());
    // A scripted result replaces the playback, so nothing is on screen and a single step delivers
    // it.
    EXPECT_FALSE(ads.showing());
    world.Step();
  }
  EXPECT_EQ(results, (std::vector{AdShowResult::kSkipped, AdShowResult::kFinished}));
}

TEST_F(VideoAdsTest, CallbackMayShowTheNextVideo) {
  std::optional<AdShowResult> second;
  ads.QueueResult("levelVideo", AdShowResult::kFinished);
  ads.Show("levelVideo", [&](AdShowResult) {
    // This video has no scripted result and plays its full length. Its callback runs after the
    // outer one has returned, which works because second belongs to the test body.
    ads.Show("rewardedVideo", [&](AdShowResult result) { second = result; });
  });
  world.Step();
  EXPECT_TRUE(ads.showing());
  world.StepSeconds(2.1);
  EXPECT_EQ(second, AdShowResult::kFinished);
}

TEST(AdShowResultNameTest, NamesEachResult) {
  EXPECT_EQ(AdShowResultName(AdShowResult::kFailed), "Failed");
  EXPECT_EQ(AdShowResultName(AdShowResult::kSkipped), "Skipped");
  EXPECT_EQ(AdShowResultName(AdShowResult::kFinished), "Finished");
}

}  // namespace
}  // namespace rw
