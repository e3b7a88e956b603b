// The shipped menu says the same thing everywhere it says it: the class lists' prices are the
// displays' costs, the odds on the crate screen name exactly the weapons of each pool, and
// every weapon of the player's table has its display, list button and model.

#include <gtest/gtest.h>

#include "fresh_menu.h"
#include "menus/rotate_item.h"
#include "menus/spawn_display.h"
#include "platform/ui.h"

namespace rw {
namespace {

using testing::FreshMenu;

// Weapon ids start at 1 while the display and button lists start at 0, so index 0 is weapon 1 and
// both lists must keep the order of the ids. The test checks price against cost first, then the id
// and name carried by the display's model.
TEST(MenuContent, ListPricesAreTheDisplaysCostsAndEachModelNamesItsWeapon) {
  FreshMenu shipped;
  shipped.Build();
  MenuManager& menu = shipped.menu();
  ASSERT_EQ(menu.weaponDisplays.size(), 13u) << "one per weapon of the player's table";
  ASSERT_EQ(menu.weaponButtons.size(), menu.weaponDisplays.size());
  for (std::size_t index = 0; index < menu.weaponDisplays.size(); ++index) {
    const int weapon = static_cast<int>(index) + 1;
    const SpawnDisplay* display = menu.weaponDisplays[index]->GetComponent<SpawnDisplay>();
    ASSERT_NE(display, nullptr) << weapon;
    const std::string price = menu.weaponButtons[index]
                                  ->object()
                                  .transform.Find("Price")
                                  ->object()
                                  .GetComponent<Text>()
                                  ->text;
    // These three are handed out on a first run, so their list price reads FREE instead of a
    // number.
    const bool firstRun = weapon == 2 || weapon == 3 || weapon == 5;
    EXPECT_EQ(price, firstRun ? "FREE" : std::to_string(display->cost)) << weapon;
    // This compares in both directions: a free weapon with a cost fails, and so does a zero cost
    // on a weapon that is not free, such as weapon 1.
    EXPECT_EQ(display->cost == 0, firstRun) << weapon;
    // The display holds a template, so its RotateItem can be read only from an instance. The
    // instance is removed at the end of the pass so that models do not pile up in the scene.
    SceneObject* model = Instantiate(shipped.world.scene(), display->displayObject);
    ASSERT_NE(model, nullptr) << weapon;
    EXPECT_EQ(model->GetComponent<RotateItem>()->weaponId, weapon);
    EXPECT_EQ(model->GetComponent<RotateItem>()->weaponName,
              display->object().transform.Find("Name")->object().GetComponent<Text>()->text);
    shipped.world.scene().Remove(*model);
  }
}

// The expected line is rebuilt from the pool itself, in pool order and with repeats kept. A pool
// of A then B must read as the heading followed by "A, B", so reordering a pool means reordering
// its label too.
TEST(MenuContent, TheOddsNameExactlyTheWeaponsOfEachPool) {
  FreshMenu shipped;
  shipped.Build();
  MenuManager& menu = shipped.menu();
  const struct {
    const char* label;
    const char* heading;
    // This refers to the menu's own vector and copies nothing, so the table must not outlive the
    // built menu.
    const std::vector<TemplateRef>& pool;
  } pools[] = {{"CrateOpen/Odds/Common", "COMMON  50 %: ", menu.crateDisplaysCommon},
               {"CrateOpen/Odds/Rare", "RARE  35 %: ", menu.crateDisplaysRare},
               {"CrateOpen/Odds/Epic", "EPIC  15 %: ", menu.crateDisplaysEpic}};
  for (const auto& [label, heading, pool] : pools) {
    std::string names;
    for (const TemplateRef& item : pool) {
      SceneObject* model = Instantiate(shipped.world.scene(), item);
      const RotateItem* identity = model->GetComponent<RotateItem>();
      ASSERT_NE(identity, nullptr) << item.name();
      // The id must lie in the range of the player's weapons, 1 to 13 as the shipped displays
      // stand, because a crate can grant nothing outside that table.
      EXPECT_GE(identity->weaponId, 1) << item.name();
      EXPECT_LE(identity->weaponId, static_cast<int>(menu.weaponDisplays.size())) << item.name();
      names += (names.empty() ? "" : ", ") + identity->weaponName;
      shipped.world.scene().Remove(*model);
    }
    EXPECT_EQ(shipped.TextAt(label), heading + names);
  }
}

}  // namespace
}  // namespace rw
