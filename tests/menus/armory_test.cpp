// The shipped armory, played through its class selector, weapon list, equip button and buy
// dialog.

#include <gtest/gtest.h>

#include "fresh_menu.h"
#include "menus/buy_confirm.h"
#include "menus/rotate_item.h"
#include "menus/spawn_display.h"
#include "platform/ui.h"
#include "state/preference_keys.h"
#include "state/stored_progress.h"

namespace rw {
namespace {

using testing::FreshMenu;

// Weapon ids start at 1 and go straight into the path, so weapon 5 gives
// "Armory/Displays/Display5".
std::string Display(int weapon) {
  return "Armory/Displays/Display" + std::to_string(weapon);
}

// Each test starts from an emptied store with the armory already open. The expectations lean on
// what the first run sets up: primary 5, secondary 2, melee 3, and the unlocked list 5, 2, 3 in
// that order.
class Armory : public ::testing::Test {
 protected:
  void SetUp() override {
    shipped.Build();
    // A failed ASSERT in SetUp keeps the test body from running, so no test plays on outside the
    // armory.
    ASSERT_TRUE(shipped.Tap("MainMenu/ArmoryButton"));
  }
  std::string Mark(int weapon) { return shipped.TextAt(Display(weapon) + "/EquipButton/Label"); }
  Vector4 EquipColour(int weapon) {
    return shipped.At(Display(weapon) + "/EquipButton").GetComponent<Image>()->color;
  }
  // Sets the dropdown's value directly instead of tapping through its entries. 0 is the primary
  // class, 1 the secondary and 2 the melee.
  void OpenClass(int armoryClass) {
    shipped.At("Armory/ClassPanel/ClassDropdown").GetComponent<Dropdown>()->SetValue(armoryClass);
  }
  // Returns false when the entry is hidden, so the class that owns `list` has to be open first.
  bool ShowWeapon(const char* list, int weapon) {
    return shipped.Tap("Armory/ClassPanel/Lists/" + std::string(list) + "/Weapon" +
                       std::to_string(weapon));
  }
  // The stand lies beside the canvas, not under it, so it needs its full scene path; At would put
  // the canvas path in front.
  SceneObject& Stand() { return *shipped.world.scene().Find("Menu/WeaponStand"); }

  FreshMenu shipped;
};

TEST_F(Armory, AFreshStoreShowsTheEquippedPrimaryAndMarksEveryDisplay) {
  EXPECT_TRUE(shipped.Shown(Display(5)));
  EXPECT_FALSE(shipped.Shown("Armory/PriceTag"));
  EXPECT_EQ(shipped.TextAt(Display(5) + "/Name"), "Assault Rifle");
  // Weapons 2 and 3 are equipped in the store too, but in classes that aren't open, so their
  // labels read "EQUIP". The labels can be read although those displays are hidden.
  for (int weapon = 1; weapon <= 13; ++weapon) {
    const char* expected = weapon == 5                  ? "EQUIPPED"
                           : weapon == 2 || weapon == 3 ? "EQUIP"
                                                        : "UNLOCK";
    EXPECT_EQ(Mark(weapon), expected) << weapon;
    if (weapon != 5) {
      EXPECT_FALSE(shipped.Shown(Display(weapon))) << weapon;
    }
  }
  // An ASSERT, because the next line takes child 0 and needs it to exist.
  ASSERT_EQ(Stand().transform.childCount(), 1u) << "the displayed weapon's model is on the stand";
  const RotateItem* model = Stand().transform.GetChild(0).object().GetComponent<RotateItem>();
  ASSERT_NE(model, nullptr);
  EXPECT_EQ(model->weaponId, 5);
}

TEST_F(Armory, ShowingAnotherWeaponSwapsTheModelAndShowsThePriceOfALockedOne) {
  ASSERT_TRUE(ShowWeapon("PrimaryList", 8));
  EXPECT_TRUE(shipped.Shown(Display(8)));
  EXPECT_FALSE(shipped.Shown(Display(5)));
  EXPECT_TRUE(shipped.Shown("Armory/PriceTag"));
  EXPECT_EQ(shipped.TextAt("Armory/PriceTag/Price"), "1800");
  ASSERT_EQ(Stand().transform.childCount(), 1u);
  EXPECT_EQ(Stand().transform.GetChild(0).object().GetComponent<RotateItem>()->weaponId, 8);
  ASSERT_TRUE(shipped.Tap("Armory/BackButton"));
  EXPECT_EQ(Stand().transform.childCount(), 0u) << "leaving the armory takes the model away";
}

TEST_F(Armory, BuyingNeedsTheWholePriceAndEquipsInTheOpenClass) {
  // 299 is one short of the price and 300 meets it exactly. The short case goes first: it leaves
  // through the money screen, while the second leaves the dialog open for the checks after the
  // loop.
  const struct {
    int money;
    bool dialog;
  } cases[] = {{299, false}, {300, true}};
  for (const auto& c : cases) {
    shipped.stage.preferences.SetInt(keys::kMoney, c.money);
    OpenClass(1);
    ASSERT_TRUE(ShowWeapon("SecondaryList", 10));
    ASSERT_TRUE(shipped.Tap(Display(10) + "/EquipButton"));
    EXPECT_EQ(shipped.Shown("Armory/BuyDialog"), c.dialog) << c.money;
    EXPECT_EQ(shipped.Shown("MoneyScreen/Panel/FromArmory"), !c.dialog) << c.money;
    EXPECT_EQ(shipped.Stored(keys::kMoney), c.money) << "nothing is paid before confirming";
    if (!c.dialog) {
      // The next round uses the armory's controls again, so the money screen has to be left first.
      ASSERT_TRUE(shipped.Tap("MoneyScreen/Panel/FromArmory/BackButton"));
    }
  }
  EXPECT_EQ(shipped.TextAt("Armory/BuyDialog/Panel/Price"), "300");
  ASSERT_TRUE(shipped.Tap("Armory/BuyDialog/Panel/BuyButton"));
  EXPECT_FALSE(shipped.Shown("Armory/BuyDialog"));
  // The whole balance goes: 300 - 300 = 0.
  EXPECT_EQ(shipped.Stored(keys::kMoney), 0);
  EXPECT_EQ(shipped.TextAt("Balances/Money"), "0");
  EXPECT_EQ(shipped.Stored(keys::kSecondaryWeapon), 10);
  EXPECT_EQ(shipped.Stored(keys::kPrimaryWeapon), 5);
  EXPECT_EQ(shipped.Stored(keys::kMeleeWeapon), 3);
  // The comparison includes the order: a bought weapon goes to the end of the list.
  EXPECT_EQ(ReadUnlockedWeapons(shipped.stage.preferences), (std::vector<int>{5, 2, 3, 10}));
  EXPECT_EQ(Mark(10), "EQUIPPED");
  EXPECT_EQ(EquipColour(10), shipped.menu().equippedColour);
  // Weapon 2 loses the secondary slot to 10 but stays unlocked, so its label falls back to "EQUIP"
  // and not to "UNLOCK".
  EXPECT_EQ(Mark(2), "EQUIP");
  EXPECT_EQ(EquipColour(2), shipped.menu().defaultColour);
  EXPECT_FALSE(shipped.Shown("Armory/PriceTag"));
}

// Before, a second confirmation in the same frame bought the weapon again: money 600 - 2 x 300.
TEST_F(Armory, ConfirmingTwiceInOneFrameChargesOnce) {
  // Enough for two purchases, so lack of money can't be what stops the second confirmation.
  shipped.stage.preferences.SetInt(keys::kMoney, 600);
  OpenClass(1);
  shipped.menu().EquipWeapon(10);
  BuyConfirm& dialog = *shipped.At("Armory/BuyDialog").GetComponent<BuyConfirm>();
  // Called directly, with no world step between the two calls, so both fall in the same frame.
  dialog.VerifyBuy();
  dialog.VerifyBuy();
  EXPECT_EQ(shipped.Stored(keys::kMoney), 300);
  EXPECT_EQ(ReadUnlockedWeapons(shipped.stage.preferences), (std::vector<int>{5, 2, 3, 10}));
}

// Before, a dialog confirmed after the money had gone took the balance below zero.
TEST_F(Armory, ConfirmingWithoutTheMoneyAnyMoreOffersMoreMoneyInstead) {
  shipped.stage.preferences.SetInt(keys::kMoney, 300);
  OpenClass(1);
  shipped.menu().EquipWeapon(10);
  // The dialog opened while the price was covered. Only a second check on confirming can notice
  // that 100 no longer pays 300.
  shipped.stage.preferences.SetInt(keys::kMoney, 100);
  ASSERT_TRUE(shipped.Tap("Armory/BuyDialog/Panel/BuyButton"));
  EXPECT_EQ(shipped.Stored(keys::kMoney), 100);
  EXPECT_TRUE(shipped.Shown("MoneyScreen/Panel/FromArmory"));
  EXPECT_EQ(shipped.Stored(keys::kSecondaryWeapon), 2);
}

TEST_F(Armory, EquippingAnUnlockedWeaponChangesOnlyTheOpenClass) {
  // Unlocking alone equips nothing: the melee slot still holds 3 when its class opens.
  shipped.menu().unlockWeapon(9);
  OpenClass(2);
  EXPECT_EQ(Mark(3), "EQUIPPED");
  EXPECT_EQ(Mark(9), "EQUIP");
  ASSERT_TRUE(ShowWeapon("MeleeList", 9));
  ASSERT_TRUE(shipped.Tap(Display(9) + "/EquipButton"));
  EXPECT_EQ(shipped.Stored(keys::kMeleeWeapon), 9);
  EXPECT_EQ(shipped.Stored(keys::kPrimaryWeapon), 5);
  EXPECT_EQ(shipped.Stored(keys::kSecondaryWeapon), 2);
  EXPECT_EQ(Mark(9), "EQUIPPED");
  EXPECT_EQ(Mark(3), "EQUIP");
  EXPECT_EQ(EquipColour(3), shipped.menu().defaultColour);
  // The store still holds 9 as the melee weapon here; the labels follow the open class, so 5 takes
  // over the "EQUIPPED" mark.
  OpenClass(0);
  EXPECT_EQ(Mark(5), "EQUIPPED");
  EXPECT_EQ(Mark(9), "EQUIP") << "marked equipped only while its own class is open";
}

TEST_F(Armory, UnlockingAnUnlockedWeaponKeepsTheListAndRewritesIt) {
  // Shortens the stored count behind the menu's back. The result is 5, 2, 3 rather than 5, 2, so
  // the menu writes out the list it holds itself, even when the weapon is already in it.
  shipped.stage.preferences.SetInt(keys::kUnlockedWeaponsCount, 1);
  shipped.menu().unlockWeapon(2);
  EXPECT_EQ(ReadUnlockedWeapons(shipped.stage.preferences), (std::vector<int>{5, 2, 3}));
}

TEST_F(Armory, AClassOutsideTheThreeHidesEverythingAndStoresNothing) {
  // Puts a display other than the equipped one on screen, so there is something to hide.
  ASSERT_TRUE(ShowWeapon("PrimaryList", 8));
  // One past the last class and one below the first.
  for (const int armoryClass : {3, -1}) {
    shipped.menu().SwitchArmoryClass(armoryClass);
    for (const char* list : {"PrimaryList", "SecondaryList", "MeleeList"}) {
      EXPECT_FALSE(shipped.Shown("Armory/ClassPanel/Lists/" + std::string(list))) << armoryClass;
    }
    for (int weapon = 1; weapon <= 13; ++weapon) {
      EXPECT_FALSE(shipped.Shown(Display(weapon))) << armoryClass << " " << weapon;
      // The button array counts from 0 while weapon ids count from 1.
      EXPECT_EQ(shipped.menu().weaponButtons[weapon - 1]->color, shipped.menu().defaultColour);
    }
    EXPECT_EQ(shipped.Stored(keys::kPrimaryWeapon), 5);
    EXPECT_EQ(shipped.Stored(keys::kSecondaryWeapon), 2);
    EXPECT_EQ(shipped.Stored(keys::kMeleeWeapon), 3);
  }
}

TEST_F(Armory, DraggingOverTheTurntableTurnsTheModelByThePixelsDragged) {
  SceneObject& model = Stand().transform.GetChild(0).object();
  const float sensitivity = model.GetComponent<RotateItem>()->_sensitivity;
  const Rect area = shipped.At("Armory/TurntableArea").GetComponent<RectTransform>()->screenRect();
  const Vector2 from = area.center();
  ScriptedInput& input = *shipped.stage.input;
  for (const bool mouse : {false, true}) {
    const Vector3 before = model.transform.forward();
    // Input events carry times on the world's unscaled clock. The last one falls 0.3 seconds after
    // `now`, so the 0.5 second step below plays the whole gesture, release included.
    const double now = shipped.world.scene().time().unscaledTime;
    if (mouse) {
      input.MouseMoveTo(from, now);
      input.MouseDown(MouseButton::Left, from, now + 0.05);
      input.MouseMoveTo(from + Vector2(50, 0), now + 0.1);
      input.MouseMoveTo(from + Vector2(100, 0), now + 0.15);
      input.MouseUp(MouseButton::Left, from + Vector2(100, 0), now + 0.3);
    } else {
      input.Drag(0, from, from + Vector2(100, 0), now, 0.25);
    }
    shipped.world.StepSeconds(0.5);
    const Vector3 after = model.transform.forward();
    // The signed angle about the vertical axis, from the cross and dot products of the two forward
    // vectors. It wraps beyond 180 degrees, so 100 * sensitivity has to stay below that for the
    // comparison to hold.
    const float turned =
        glm::degrees(std::atan2(glm::cross(before, after).y, glm::dot(before, after)));
    EXPECT_NEAR(std::abs(turned), 100 * sensitivity, 0.5f) << (mouse ? "mouse" : "touch");
    EXPECT_FALSE(model.GetComponent<RotateItem>()->_isRotating);
  }
}

}  // namespace
}  // namespace rw
