// The shipped crate screen: buying, opening, the rarity draw at its bounds, the first-crate
// rule and the gem payout, played through its buttons with queued random draws.

#include <gtest/gtest.h>

#include "fresh_menu.h"
#include "menus/rotate_item.h"
#include "platform/log.h"
#include "platform/ui.h"
#include "state/preference_keys.h"
#include "state/stored_progress.h"
#include "support/content_copy.h"
#include "support/temp_directory.h"

namespace rw {
namespace {

using testing::FreshMenu;

const Vector4 kWhite{1, 1, 1, 1};
const Vector4 kBlue{0, 0, 1, 1};
const Vector4 kMagenta{1, 0, 1, 1};

// Starts each test on the crate screen with an emptied store. That first-run store already holds a
// crate and has the first-crate rule switched on, so tests of the ordinary draw clear kFirstCrate
// themselves.
class Crates : public ::testing::Test {
 protected:
  void SetUp() override {
    shipped.Build();
    ASSERT_TRUE(shipped.Tap("MainMenu/CratesButton"));
  }
  /// Opens a crate with the rarity draw, the pool index and the weapon draw queued.
  bool Open(float rarity, float index, float weaponDraw) {
    // Queued in the order the menu takes them. Swapping two values would change the rarity or the
    // weapon instead of failing outright.
    shipped.world.random().Queue({rarity, index, weaponDraw});
    return shipped.Tap("CrateOpen/OpenCrateButton");
  }
  std::string Result() { return shipped.TextAt("CrateOpen/Result"); }
  Vector4 ResultColour() { return shipped.At("CrateOpen/Result").GetComponent<Text>()->color; }
  // The item on show in the crate holder, or null when it has none. Children without a RotateItem
  // are passed over.
  const RotateItem* Shown() {
    Transform* holder = shipped.menu().crateDisplayHolder.get();
    for (SceneObject* child : holder->children()) {
      if (auto* item = child->GetComponent<RotateItem>()) return item;
    }
    return nullptr;
  }
  // The confirm button stays hidden until the payout delay is over, so the tap has to wait. A
  // failed ASSERT here leaves only this helper; the calling test goes on.
  void Continue() {
    shipped.world.StepSeconds(0.7);
    ASSERT_TRUE(shipped.Tap("CrateOpen/ConfirmButton"));
  }

  FreshMenu shipped;
};

TEST_F(Crates, TheRarityDrawAtItsBounds) {
  // Rare lies strictly between 0.5 and 0.85 and epic strictly above 0.85. Neither range takes its
  // own bound, so exactly 0.5 and exactly 0.85 both come out common.
  const struct {
    float draw;
    const char* rarity;
    Vector4 colour;
  } cases[] = {
      {0.0f, "COMMON", kWhite}, {0.5f, "COMMON", kWhite}, {0.85f, "COMMON", kWhite},
      {0.5001f, "RARE", kBlue}, {0.8499f, "RARE", kBlue}, {0.8501f, "EPIC", kMagenta},
      {1.0f, "EPIC", kMagenta},
  };
  for (const auto& c : cases) {
    // Every opening uses up a crate, so each round puts one back.
    shipped.stage.preferences.SetInt(keys::kCrates, 1);
    // With the rule off, the queued weapon draw of 0.9 counts as it does for any later crate.
    shipped.stage.preferences.SetInt(keys::kFirstCrate, 0);
    ASSERT_TRUE(Open(c.draw, 0, 0.9f)) << c.draw;
    EXPECT_EQ(ResultColour(), c.colour) << c.draw;
    // rfind with position 0 tests for a prefix; what follows the rarity depends on the weapon or
    // the gems.
    EXPECT_EQ(Result().rfind(c.rarity, 0), 0u) << c.draw << ": " << Result();
    Continue();
    EXPECT_EQ(shipped.menu().crateDisplayHolder->childCount(), 0u);
  }
}

TEST_F(Crates, TheFirstCrateUnlocksAnyNewWeaponAndEndsOnTheFirstGems) {
  // The rows share one store, so their order matters. Two new weapons leave the rule on, the owned
  // weapon 5 ends it, and weapon 6 then meets the ordinary draw and stays locked although it is
  // new.
  const struct {
    float rarity;
    float index;
    int weapon;
    bool unlocked;
    const char* text;
  } cases[] = {
      {0.2f, 0, 1, true, "COMMON Vector SMG"},  // new: unlocked whatever the weapon draw
      {0.9f, 2, 13, true, "EPIC Fire Axe"},     //
      {0.6f, 1, 5, false, "RARE 450 GEMS"},     // already owned: gems, the rule ends
      {0.95f, 0, 6, false, "EPIC 750 GEMS"},    // the rule is over: 0.9 >= 0.75 pays gems
  };
  shipped.stage.preferences.SetInt(keys::kCrates, 4);
  // A running total from whatever the first run gave, so the test doesn't depend on the starting
  // balance.
  int money = shipped.Stored(keys::kMoney);
  for (const auto& c : cases) {
    ASSERT_TRUE(Open(c.rarity, c.index, 0.9f)) << c.text;
    EXPECT_EQ(Result(), c.text);
    const auto unlocked = ReadUnlockedWeapons(shipped.stage.preferences);
    // Weapon 5 is unlocked from the start, so it is found in the list even though its row pays
    // gems.
    EXPECT_EQ(std::find(unlocked.begin(), unlocked.end(), c.weapon) != unlocked.end(),
              c.unlocked || c.weapon == 5)
        << c.text;
    // Gems arrive after a delay, so the balance is read only once that has passed.
    shipped.world.StepSeconds(0.7);
    // Only the last two rows pay: 450 for the rare one, then 750 for the epic one, 1200 in all.
    if (!c.unlocked) money += c.rarity > 0.85f ? 750 : 450;
    EXPECT_EQ(shipped.Stored(keys::kMoney), money) << c.text;
    Continue();
  }
  EXPECT_EQ(shipped.Stored(keys::kFirstCrate), 0);
  EXPECT_EQ(shipped.Stored(keys::kCratesOpened), 4);
  EXPECT_EQ(shipped.Stored(keys::kCrates), 0);
}

TEST_F(Crates, TheFirstCrateDrawingAFirstRunWeaponPaysGems) {
  const struct {
    float rarity;
    float index;
    const char* text;
  } cases[] = {{0.6f, 1, "RARE 450 GEMS"},     // 5, the assault rifle
               {0.1f, 1, "COMMON 150 GEMS"},   // 2, the pistol
               {0.1f, 2, "COMMON 150 GEMS"}};  // 3, the knife
  for (const auto& c : cases) {
    // Every row ends the rule by paying gems, so it is switched on again each time.
    shipped.stage.preferences.SetInt(keys::kFirstCrate, 1);
    shipped.stage.preferences.SetInt(keys::kCrates, 1);
    // A weapon draw of 0 is below the 0.75 limit and would favour the weapon, so the gems come
    // from owning it already.
    ASSERT_TRUE(Open(c.rarity, c.index, 0.0f));
    EXPECT_EQ(Result(), c.text);
    EXPECT_EQ(shipped.Stored(keys::kFirstCrate), 0) << c.text;
    Continue();
  }
}

TEST_F(Crates, AnEpicDuplicatePaysAfterTheDelayInMagenta) {
  // Weapon 8 is the epic pool's entry at index 1, which makes the draw below a duplicate.
  shipped.menu().unlockWeapon(8);
  shipped.stage.preferences.SetInt(keys::kFirstCrate, 0);
  shipped.stage.preferences.SetInt(keys::kMoney, 0);
  ASSERT_TRUE(Open(1.0f, 1, 0.0f));
  EXPECT_EQ(Result(), "EPIC 750 GEMS");
  EXPECT_EQ(ResultColour(), kMagenta);
  ASSERT_NE(Shown(), nullptr);
  EXPECT_EQ(Shown()->weaponName, "Gems") << "the weapon gave way to the gems";
  // The gems replace the weapon's model instead of joining it in the holder.
  EXPECT_EQ(shipped.menu().crateDisplayHolder->childCount(), 1u);
  EXPECT_FALSE(shipped.Shown("CrateOpen/ConfirmButton"));
  // Nothing is paid after 0.55 seconds and everything by 0.7, so the payout falls between the two
  // steps. The confirm button appears along with it.
  shipped.world.StepSeconds(0.55);
  EXPECT_EQ(shipped.Stored(keys::kMoney), 0);
  shipped.world.StepSeconds(0.15);
  EXPECT_EQ(shipped.Stored(keys::kMoney), 750);
  EXPECT_EQ(shipped.TextAt("Balances/Money"), "750");
  EXPECT_TRUE(shipped.Shown("CrateOpen/ConfirmButton"));
}

TEST_F(Crates, APayoutSurvivesScreenSwitchesButNotASceneStart) {
  shipped.stage.preferences.SetInt(keys::kFirstCrate, 0);
  shipped.stage.preferences.SetInt(keys::kCrates, 2);
  shipped.stage.preferences.SetInt(keys::kMoney, 0);
  shipped.stage.preferences.SetInt(keys::kTutorialComplete, 1);
  ASSERT_TRUE(Open(0.1f, 1, 0.0f));  // the pistol, owned: 150 gems
  // Leaves the crate screen while the payout is still pending; the gems have to arrive all the
  // same.
  shipped.menu().EnableMainMenu();
  shipped.world.StepSeconds(0.7);
  EXPECT_EQ(shipped.Stored(keys::kMoney), 150);

  shipped.menu().EnableCrateOpen();
  ASSERT_TRUE(Open(0.1f, 1, 0.0f));
  // Starts a level before the second payout is due. Had it survived, the balance would reach 300.
  shipped.menu().PlayGame("Yard");
  shipped.world.StepSeconds(0.7);
  EXPECT_EQ(shipped.Stored(keys::kMoney), 150) << "the scene start dropped the payout";
}

TEST_F(Crates, BuyingNeedsTheWholePrice) {
  // At 349, one short, neither balance moves and the money screen opens. At 350 the money drops to
  // 0 and the crates go from 1 to 2.
  const struct {
    int money;
    int moneyAfter;
    int cratesAfter;
    bool moneyScreen;
  } cases[] = {{349, 349, 1, true}, {350, 0, 2, false}};
  for (const auto& c : cases) {
    shipped.stage.preferences.SetInt(keys::kMoney, c.money);
    shipped.stage.preferences.SetInt(keys::kCrates, 1);
    ASSERT_TRUE(shipped.Tap("CrateOpen/BuyPanel/BuyButton"));
    EXPECT_EQ(shipped.Stored(keys::kMoney), c.moneyAfter) << c.money;
    EXPECT_EQ(shipped.Stored(keys::kCrates), c.cratesAfter) << c.money;
    EXPECT_EQ(shipped.Shown("MoneyScreen/Panel/FromCrates"), c.moneyScreen) << c.money;
    EXPECT_EQ(shipped.Shown("CrateOpen"), !c.moneyScreen) << c.money;
    EXPECT_EQ(shipped.Stored(keys::kCratesOpened), 0) << "buying opens nothing";
    if (c.moneyScreen) {
      // Back to the crate screen, where the next round's buy button is.
      ASSERT_TRUE(shipped.Tap("MoneyScreen/Panel/FromCrates/BackButton"));
    } else {
      EXPECT_EQ(shipped.TextAt("CrateOpen/CrateCountPanel/CrateCount"), "2");
      EXPECT_EQ(shipped.TextAt("Balances/Crates"), "2");
    }
  }
}

TEST_F(Crates, WithNoCratesOpeningDoesNothing) {
  shipped.stage.preferences.SetInt(keys::kCrates, 0);
  // Enters the screen again so that its prompt is set from the emptied crate count.
  shipped.menu().EnableCrateOpen();
  EXPECT_EQ(shipped.TextAt("CrateOpen/OpenCrateButton/Prompt"), "you have no crates!");
  const std::size_t queued = shipped.world.random().Queued();
  ASSERT_TRUE(shipped.Tap("CrateOpen/OpenCrateButton"));
  EXPECT_EQ(shipped.world.random().Queued(), queued);
  EXPECT_EQ(shipped.Stored(keys::kCrates), 0);
  EXPECT_EQ(shipped.Stored(keys::kCratesOpened), 0);
  EXPECT_TRUE(shipped.Shown("CrateOpen/BuyPanel"));
  EXPECT_EQ(shipped.menu().crateDisplayHolder->childCount(), 0u);
}

// Before, a second press in the same frame took a second crate and stacked two results.
TEST_F(Crates, OpeningTwiceInOneFrameTakesOneCrate) {
  shipped.stage.preferences.SetInt(keys::kCrates, 3);
  // Draws for two whole openings, so a second one wouldn't fail merely for want of values. One
  // opening leaves 3 - 1 = 2 crates.
  shipped.world.random().Queue({0.2f, 0, 0.0f, 0.2f, 0, 0.0f});
  shipped.menu().OpenCrate();
  shipped.menu().OpenCrate();
  EXPECT_EQ(shipped.Stored(keys::kCrates), 2);
  EXPECT_EQ(shipped.Stored(keys::kCratesOpened), 1);
  EXPECT_EQ(shipped.menu().crateDisplayHolder->childCount(), 1u);
}

// Stands outside the fixture because it has to change the content before the menu is built.
TEST(CrateContent, ADrawnWeaponWithoutAnArmoryDisplayIsAContentErrorThatPaysGems) {
  testing::TempDirectory directory;
  const auto content = testing::CopyOfShippedContent(directory);
  // Edits a copy, so the shipped content stays as it is for other tests. The epic model at index 0
  // now carries id 60, beyond the armory's 13 displays.
  ASSERT_TRUE(testing::ReplaceInFile(content / "templates/menus/weapon_models/burst_rifle.json",
                                     "\"weaponId\": 6", "\"weaponId\": 60"));
  FreshMenu shipped(true, content);
  shipped.Build();
  shipped.menu().EnableCrateOpen();
  shipped.stage.preferences.SetInt(keys::kMoney, 0);
  // Created after the build, so the single line expected below can only come from opening the
  // crate.
  log::LogCapture log;
  shipped.world.random().Queue({1.0f, 0, 0.0f});
  shipped.menu().OpenCrate();
  EXPECT_EQ(shipped.TextAt("CrateOpen/Result"), "EPIC 750 GEMS");
  shipped.world.StepSeconds(0.7);
  EXPECT_EQ(shipped.Stored(keys::kMoney), 750);
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_NE(log.lines()[0].text.find("weapon id 60"), std::string::npos) << log.lines()[0].text;
}

}  // namespace
}  // namespace rw
