// The Evacuation's hold-out on the roof: what its objective label reads while the player
// comes and goes, with each of its text flags.

#include <gtest/gtest.h>

#include "shipped_level.h"

namespace rw {
namespace {

using testing::ShippedLevel;

constexpr std::string_view kHoldOut = "HOLD OFF THE HORDE";
constexpr const char* kStep = "Steps/Step7";

class HoldOut : public ::testing::Test {
 protected:
  HoldOut() {
    level.Object("Steps/Step1").SetActive(false);
    level.Object(kStep).SetActive(true);
    level.Frames();
  }
  PlayerEvent& step() { return level.Step(kStep); }

  ShippedLevel level{"Evacuation"};
};

TEST_F(HoldOut, TheTextFlagsDecideWhatTheLabelReadsAndWhen) {
  struct Case {
    bool keepObjectiveText;
    bool delayed;
    std::string_view onEntry;
    std::string_view afterTheDelay;
  };
  const Case cases[] = {
      {false, false, kHoldOut, kHoldOut},
      {true, false, "HOLD THE ROOF", "HOLD THE ROOF"},
      {false, true, kHoldOut, "LATER"},
      {true, true, "HOLD THE ROOF", "LATER"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message()
                 << "keep " << c.keepObjectiveText << ", delayed " << c.delayed);
    ShippedLevel fresh("Evacuation");
    fresh.Object("Steps/Step1").SetActive(false);
    PlayerEvent& holdOut = fresh.Step(kStep);
    holdOut.keepObjectiveText = c.keepObjectiveText;
    holdOut.delayedObjectiveIdentifier = c.delayed;
    holdOut.delayObjectiveTime = 5;
    holdOut.delayedText = "LATER";
    holdOut.object().SetActive(true);
    fresh.Frames();
    fresh.EnterStep(kStep);
    EXPECT_EQ(fresh.Objective(), c.onEntry);
    EXPECT_TRUE(fresh.Object("Horde").activeSelf());
    fresh.Seconds(4.5);
    EXPECT_EQ(fresh.Objective(), c.onEntry) << "before the delay";
    fresh.Seconds(1);
    EXPECT_EQ(fresh.Objective(), c.afterTheDelay);
  }
}

TEST_F(HoldOut, EveryEntryAndExitRestartsItAndEveryDelayStartedWritesWhenItRunsOut) {
  step().delayObjectiveTime = 10;
  const double entered = level.now();
  level.EnterStep(kStep);  // delay A, due at +10
  const auto at = [&](double seconds) { level.Seconds(entered + seconds - level.now()); };
  at(4);
  level.LeaveSteps();  // delay B, due at +14
  EXPECT_EQ(level.Objective(), kHoldOut);
  at(6);
  level.EnterStep(kStep);  // delay C, due at +16
  EXPECT_EQ(level.Objective(), kHoldOut);
  at(10.5);
  EXPECT_EQ(level.Objective(), step().delayedText) << "A";
  for (const double due : {14.0, 16.0}) {
    level.LeaveSteps();  // each exit resets the text and starts one more delay, due later
    level.EnterStep(kStep);
    EXPECT_EQ(level.Objective(), kHoldOut);
    at(due + 0.5);
    EXPECT_EQ(level.Objective(), step().delayedText) << "the delay due at +" << due;
  }
  EXPECT_TRUE(level.Object("Horde").activeSelf()) << "stays active throughout";
}

TEST_F(HoldOut, ADelayStopsWhenItsStepIsDone) {
  level.EnterStep(kStep);
  level.Seconds(1);
  step().object().SetActive(false);  // as the horde's finish does
  level.Seconds(step().delayObjectiveTime + 1);
  EXPECT_EQ(level.Objective(), kHoldOut);
}

}  // namespace
}  // namespace rw
