/*
 * Checks the set-up, clearing, weapon list and counters of stored progress by calling those
 * functions on a preference store and reading back both raw keys and the decoded list. All but the
 * last test use a new in-memory store; ExpectFirstRunValues is shared by those that expect a
 * complete set-up. The last test works on disk, where a killed child leaves a directory that the
 * parent then reopens and judges.
 */
#include "state/stored_progress.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "platform/log.h"
#include "state/preference_keys.h"
#include "support/killed_child.h"
#include "support/temp_directory.h"

namespace rw {
namespace {

struct IntegerValue {
  const char* key;
  int value;
};

// The first-run values, written out here rather than taken from the code under test.
const IntegerValue kFirstRunIntegers[] = {{"Money", 75},
                                          {"TargetFps", 60},
                                          {"GraphicsQuality", 2},
                                          {"PrimaryWeapon", 5},
                                          {"SecondaryWeapon", 2},
                                          {"MeleeWeapon", 3},
                                          {"AutomaticShoot", 0},
                                          {"FirstTimeSetup", 1},
                                          {"Crates", 1},
                                          {"MenuOpenAmount", 1},
                                          {"EnableAds", 1},
                                          {"Highscore", 0},
                                          {"FirstCrate", 1},
                                          {"CratesOpened", 0},
                                          {"TutorialComplete", 0},
                                          {"ReviewedGame", 0},
                                          {"UnlockedWeapons_Count", 3},
                                          {"UnlockedWeapons_0", 5},
                                          {"UnlockedWeapons_1", 2},
                                          {"UnlockedWeapons_2", 3}};

void ExpectFirstRunValues(const PreferenceStore& store) {
  for (const IntegerValue& expected : kFirstRunIntegers) {
    EXPECT_TRUE(store.HasKey(expected.key)) << expected.key;
    // The fallback of -1 equals none of the expected integers, so an absent key cannot pass for
    // one whose first-run value is 0, such as Highscore.
    EXPECT_EQ(expected.value, store.GetInt(expected.key, -1)) << expected.key;
  }
  EXPECT_EQ(0.25f, store.GetFloat("LookSensitivity", -1.0f));
  EXPECT_EQ(0.75f, store.GetFloat("AimSensitivity", -1.0f));
  EXPECT_EQ((std::vector<int>{5, 2, 3}), ReadUnlockedWeapons(store));
}

/// What the menu does on each creation: count the visit, then run the set-up.
void CreateMenu(PreferenceStore& store, std::vector<int>& unlockedWeapons) {
  // The order matters: the set-up itself stores MenuOpenAmount as 1, so counting first ends the
  // first visit at 1, while counting afterwards would end it at 2.
  AddToCounter(store, keys::kMenuOpenAmount, 1);
  RunFirstTimeSetup(store, unlockedWeapons);
}

TEST(FirstTimeSetupTest, FirstLaunchWritesEveryFirstRunValue) {
  PreferenceStore store = PreferenceStore::InMemory();
  std::vector<int> unlockedWeapons;
  CreateMenu(store, unlockedWeapons);
  ExpectFirstRunValues(store);
  EXPECT_EQ((std::vector<int>{5, 2, 3}), unlockedWeapons);
}

// The first creation leaves the set-up mark behind, so the values changed here must survive two
// more: Money stays at 75 - 50 = 25 while the visit count goes 1, 2, 3.
TEST(FirstTimeSetupTest, LaterMenuCreationsCountVisitsAndRewriteNothing) {
  PreferenceStore store = PreferenceStore::InMemory();
  std::vector<int> unlockedWeapons;
  CreateMenu(store, unlockedWeapons);
  AddToCounter(store, keys::kMoney, -50);
  store.SetInt(keys::kReviewedGame, 1);
  // Only the count is lowered; entries 1 and 2 stay in the store, and the read below still gives
  // just {5}.
  store.SetInt(keys::kUnlockedWeaponsCount, 1);

  std::vector<int> secondMenu;
  CreateMenu(store, secondMenu);
  CreateMenu(store, secondMenu);
  EXPECT_EQ(3, store.GetInt(keys::kMenuOpenAmount));
  EXPECT_EQ(25, store.GetInt(keys::kMoney));
  EXPECT_EQ(1, store.GetInt(keys::kReviewedGame));
  EXPECT_EQ(std::vector<int>{5}, ReadUnlockedWeapons(store));
  EXPECT_TRUE(secondMenu.empty());
}

// ReviewedGame is handled apart from the other values: when absent it is filled in with 0, even if
// the set-up mark makes the rest be skipped.
TEST(FirstTimeSetupTest, AStoreMarkedSetUpOnlyGainsReviewedGame) {
  PreferenceStore store = PreferenceStore::InMemory();
  store.SetInt(keys::kFirstTimeSetup, 0);  // only its presence counts
  store.SetInt(keys::kMoney, 10);
  std::vector<int> unlockedWeapons;
  // Called directly, because CreateMenu would write MenuOpenAmount and fail the absence loop
  // below.
  RunFirstTimeSetup(store, unlockedWeapons);
  EXPECT_TRUE(store.HasKey(keys::kReviewedGame));
  EXPECT_EQ(0, store.GetInt(keys::kReviewedGame, -1));
  EXPECT_EQ(10, store.GetInt(keys::kMoney));
  EXPECT_EQ(0, store.GetInt(keys::kFirstTimeSetup, -1));
  for (const IntegerValue& value : kFirstRunIntegers) {
    const std::string key = value.key;
    if (key == "Money" || key == "FirstTimeSetup" || key == "ReviewedGame") continue;
    EXPECT_FALSE(store.HasKey(key)) << key;
  }
  EXPECT_FALSE(store.HasKey(keys::kLookSensitivity));
  EXPECT_TRUE(unlockedWeapons.empty());
}

TEST(FirstTimeSetupTest, AppendsToWhatTheMenuAlreadyHoldsAndStoresTheWholeList) {
  PreferenceStore store = PreferenceStore::InMemory();
  std::vector<int> unlockedWeapons = {9};
  RunFirstTimeSetup(store, unlockedWeapons);
  EXPECT_EQ((std::vector<int>{9, 5, 2, 3}), unlockedWeapons);
  EXPECT_EQ((std::vector<int>{9, 5, 2, 3}), ReadUnlockedWeapons(store));
}

TEST(FirstTimeSetupTest, AfterClearingEverythingTheNextMenuStartsOver) {
  PreferenceStore store = PreferenceStore::InMemory();
  std::vector<int> unlockedWeapons;
  CreateMenu(store, unlockedWeapons);
  // A fourth weapon puts an entry at index 3, past the three the set-up writes, so the check on
  // UnlockedWeaponKey(3) shows that clearing reaches added entries too.
  unlockedWeapons.push_back(7);
  WriteUnlockedWeapons(store, unlockedWeapons);
  AddToCounter(store, keys::kMoney, 500);
  store.SetInt(keys::kReviewedGame, 1);
  store.SetInt(keys::kLastReward, 4);
  store.SetString(keys::kLastRewardTime, "2026-12-22T20:15:48.0000000+00:00");
  store.SetInt(keys::kDebugTime, 3600);

  ClearStoredProgress(store);
  for (std::string_view key :
       {keys::kMoney, keys::kFirstTimeSetup, keys::kReviewedGame, keys::kLookSensitivity,
        keys::kLastReward, keys::kLastRewardTime, keys::kDebugTime, keys::kUnlockedWeaponsCount}) {
    EXPECT_FALSE(store.HasKey(key)) << key;
  }
  EXPECT_FALSE(store.HasKey(keys::UnlockedWeaponKey(3)));

  std::vector<int> nextMenu;
  CreateMenu(store, nextMenu);
  ExpectFirstRunValues(store);
  EXPECT_EQ((std::vector<int>{5, 2, 3}), nextMenu);
}

// A case's raw store contents, written without WriteUnlockedWeapons so that they may be
// inconsistent. The name becomes the test's suffix and must be unique, using letters, digits or
// underscores.
struct StoredList {
  const char* name;
  std::vector<std::pair<std::string, int>> values;
  std::vector<int> expected;
};

class UnlockedWeaponsTest : public ::testing::TestWithParam<StoredList> {};

TEST_P(UnlockedWeaponsTest, ReadsEntriesUpToTheCountOnly) {
  PreferenceStore store = PreferenceStore::InMemory();
  for (const auto& [key, value] : GetParam().values) store.SetInt(key, value);
  EXPECT_EQ(GetParam().expected, ReadUnlockedWeapons(store));
}

// The count alone decides how many entries are read, and a gap inside it reads as 0: a count of 3
// without entry 1 gives {5, 0, 3}. In the last case indices 0 to 9 are absent and index 10 holds
// 11; the key ending in 010 is not looked up, so 99 does not appear.
INSTANTIATE_TEST_SUITE_P(
    StoredLists, UnlockedWeaponsTest,
    ::testing::Values(
        StoredList{"CountAbsent", {{"UnlockedWeapons_0", 5}, {"UnlockedWeapons_1", 2}}, {}},
        StoredList{"CountZero", {{"UnlockedWeapons_Count", 0}, {"UnlockedWeapons_0", 5}}, {}},
        StoredList{"CountNegative", {{"UnlockedWeapons_Count", -2}, {"UnlockedWeapons_0", 5}}, {}},
        StoredList{"StaleEntriesBeyondTheCount",
                   {{"UnlockedWeapons_Count", 2},
                    {"UnlockedWeapons_0", 5},
                    {"UnlockedWeapons_1", 2},
                    {"UnlockedWeapons_2", 3},
                    {"UnlockedWeapons_3", 8}},
                   {5, 2}},
        StoredList{
            "EntryMissingInsideTheCount",
            {{"UnlockedWeapons_Count", 3}, {"UnlockedWeapons_0", 5}, {"UnlockedWeapons_2", 3}},
            {5, 0, 3}},
        StoredList{"IndexWithoutLeadingZeros",
                   {{"UnlockedWeapons_Count", 11},
                    {"UnlockedWeapons_10", 11},
                    {"UnlockedWeapons_010", 99}},
                   {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 11}}),
    [](const ::testing::TestParamInfo<StoredList>& info) { return info.param.name; });

// Writing does not erase old entries: after {5, 2, 3, 7} and then {4, 1} the store holds 4, 1, 3,
// 7 with a count of 2, and only that count hides the last two.
TEST(UnlockedWeaponsWriteTest, AShorterListLeavesStaleEntriesThatAreNotRead) {
  PreferenceStore store = PreferenceStore::InMemory();
  WriteUnlockedWeapons(store, {5, 2, 3, 7});
  WriteUnlockedWeapons(store, {4, 1});
  EXPECT_EQ(2, store.GetInt(keys::kUnlockedWeaponsCount));
  EXPECT_EQ((std::vector<int>{4, 1}), ReadUnlockedWeapons(store));
  EXPECT_EQ(7, store.GetInt("UnlockedWeapons_3"));
  WriteUnlockedWeapons(store, {});
  EXPECT_TRUE(store.HasKey(keys::kUnlockedWeaponsCount));
  EXPECT_TRUE(ReadUnlockedWeapons(store).empty());
}

struct CounterCase {
  int stored;
  bool present;
  int amount;
  int expected;
};

// The result may fall below zero, as 75 - 350 = -275 does, but it is held at the limits of int:
// ten below the maximum plus 750 gives the maximum.
TEST(AddToCounterTest, AddsTheSignedAmountToTheStoredValue) {
  const CounterCase cases[] = {
      {75, true, -350, -275},
      {75, true, 150, 225},
      {0, false, 1, 1},
      {0, false, -1, -1},
      {std::numeric_limits<int>::max() - 10, true, 750, std::numeric_limits<int>::max()},
      {std::numeric_limits<int>::min() + 10, true, -350, std::numeric_limits<int>::min()},
  };
  for (const CounterCase& c : cases) {
    PreferenceStore store = PreferenceStore::InMemory();
    if (c.present) store.SetInt(keys::kMoney, c.stored);
    EXPECT_EQ(c.expected, AddToCounter(store, keys::kMoney, c.amount)) << c.stored << c.amount;
    EXPECT_EQ(c.expected, store.GetInt(keys::kMoney));
  }
}

// A kill while the first-run values are being written must not leave the set-up mark
// without the values, or the next launch would skip the set-up and find no weapons.
TEST(FirstTimeSetupFileTest, AKillDuringTheSetUpLeavesAllOrNothing) {
  // One directory serves all attempts, so each child opens whatever the previous kill left there.
  testing::TempDirectory directory;
  // The kill is moved about to strike at different points of a round: after 2, 5, 8 and so on up
  // to 17 reports, then a pause growing from 0 to 3500 microseconds.
  for (int attempt = 0; attempt < 6; ++attempt) {
    testing::RunUntilKilled(
        [&](const testing::ReportFinished& report) {
          PreferenceStore store = PreferenceStore::Open(directory.path());
          for (int done = 1;; ++done) {
            // Without clearing, the mark from the previous round would make the set-up skip its
            // writes and leave nothing to interrupt.
            ClearStoredProgress(store);
            std::vector<int> unlockedWeapons;
            RunFirstTimeSetup(store, unlockedWeapons);
            report(done);
          }
        },
        2 + attempt * 3, std::chrono::microseconds(attempt * 700));

    log::LogCapture capture;
    PreferenceStore store = PreferenceStore::Open(directory.path());
    EXPECT_TRUE(capture.lines().empty());
    if (store.HasKey(keys::kFirstTimeSetup)) {
      // ReviewedGame is written apart from the marked values, so a kill can fall between the two.
      // Running the set-up again, as the next launch would, must add just that key and hand out no
      // weapons.
      if (!store.HasKey(keys::kReviewedGame)) {
        std::vector<int> unlockedWeapons;
        RunFirstTimeSetup(store, unlockedWeapons);
        EXPECT_TRUE(unlockedWeapons.empty());
      }
      ExpectFirstRunValues(store);
    } else {
      EXPECT_FALSE(store.HasKey(keys::kMoney));
      EXPECT_FALSE(store.HasKey(keys::kUnlockedWeaponsCount));
    }
    if (HasFailure()) return;
  }
}

}  // namespace
}  // namespace rw
