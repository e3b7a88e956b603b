// Every screen switch shows and hides exactly its own screens: each row runs once with every
// screen shown and once with every screen hidden, and every screen is checked after it.

#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "fresh_menu.h"
#include "platform/animation.h"

namespace rw {
namespace {

using testing::FreshMenu;

using Screen = Ref<SceneObject> MenuManager::*;

// Ties the name used in the rows below to a pointer to member, so one loop can set and read the
// screens on whichever menu it is given.
struct Named {
  const char* name;
  Screen screen;
};

// Only the screens listed here are set and checked. A screen added to the menu has to be added
// here as well, or a switch that changes it by mistake goes unnoticed.
const Named kScreens[] = {
    {"mainMenu", &MenuManager::mainMenu},
    {"levelSelect", &MenuManager::levelSelect},
    {"survivorSelect", &MenuManager::survivorSelect},
    {"survivalSelect", &MenuManager::survivalSelect},
    {"winScreen", &MenuManager::winScreen},
    {"background", &MenuManager::background},
    {"tutorialMenu", &MenuManager::tutorialMenu},
    {"reviewGameMenu", &MenuManager::reviewGameMenu},
    {"graphicsMenu", &MenuManager::graphicsMenu},
    {"armory", &MenuManager::armory},
    {"crateOpen", &MenuManager::crateOpen},
    {"buyCrateMenu", &MenuManager::buyCrateMenu},
    {"moneyScreenGlobal", &MenuManager::moneyScreenGlobal},
    {"moneyScreen", &MenuManager::moneyScreen},
    {"moneyScreenArmory", &MenuManager::moneyScreenArmory},
    {"moneyScreenCrateOpen", &MenuManager::moneyScreenCrateOpen},
    {"openCrateButton", &MenuManager::openCrateButton},
    {"backButtonOpenCrate", &MenuManager::backButtonOpenCrate},
    {"openCrateConfirmButton", &MenuManager::openCrateConfirmButton},
    {"openCrateScene", &MenuManager::openCrateScene},
};

// Describes one switch by its effect. A screen named in neither set must keep the state it had
// before.
struct Row {
  const char* operation;
  // Holds a member function or a lambda alike; the lambdas are there for the switch that takes a
  // number.
  std::function<void(MenuManager&)> run;
  std::set<std::string> activates;
  std::set<std::string> deactivates;
};

// The table is the contract of the switches, so a deliberate change to one of them needs its row
// changed too. For the money screen, 0 and 1 pick the menu and armory parts, while -4 gives the
// same result as 2: the crate part serves as the fallback.
TEST(ScreenSwitches, EachOperationChangesExactlyItsOwnScreens) {
  const Row rows[] = {
      {"EnableMainMenu",
       &MenuManager::EnableMainMenu,
       {"backButtonOpenCrate", "openCrateButton", "background", "mainMenu"},
       {"survivorSelect", "moneyScreenGlobal", "openCrateConfirmButton", "crateOpen",
        "openCrateScene", "armory", "levelSelect"}},
      {"EnablelevelSelect",
       &MenuManager::EnablelevelSelect,
       {"levelSelect"},
       {"mainMenu", "survivorSelect", "survivalSelect"}},
      {"EnableSurvivorSelect",
       &MenuManager::EnableSurvivorSelect,
       {"survivorSelect"},
       {"mainMenu", "levelSelect"}},
      {"EnableSurvivalSelect",
       &MenuManager::EnableSurvivalSelect,
       {"survivalSelect"},
       {"mainMenu", "levelSelect"}},
      {"ExitWinScreen", &MenuManager::ExitWinScreen, {"mainMenu"}, {"winScreen"}},
      {"EnableGraphics", &MenuManager::EnableGraphics, {"graphicsMenu"}, {"mainMenu"}},
      {"EnableArmory",
       &MenuManager::EnableArmory,
       {"armory"},
       {"moneyScreenGlobal", "mainMenu", "background"}},
      {"EnableArmoryNoReset",
       &MenuManager::EnableArmoryNoReset,
       {"armory"},
       {"moneyScreenGlobal", "mainMenu", "background"}},
      {"EnableCrateOpen",
       &MenuManager::EnableCrateOpen,
       {"buyCrateMenu", "openCrateButton", "openCrateScene", "crateOpen"},
       {"moneyScreenGlobal", "mainMenu", "background"}},
      {"EnableMoneyScreen(0)",
       [](MenuManager& m) { m.EnableMoneyScreen(0); },
       {"moneyScreenGlobal", "moneyScreen"},
       {"crateOpen", "moneyScreenArmory", "moneyScreenCrateOpen", "armory", "mainMenu"}},
      {"EnableMoneyScreen(1)",
       [](MenuManager& m) { m.EnableMoneyScreen(1); },
       {"moneyScreenGlobal", "moneyScreenArmory"},
       {"crateOpen", "moneyScreen", "moneyScreenCrateOpen", "armory", "mainMenu"}},
      {"EnableMoneyScreen(2)",
       [](MenuManager& m) { m.EnableMoneyScreen(2); },
       {"moneyScreenGlobal", "moneyScreenCrateOpen"},
       {"crateOpen", "moneyScreen", "moneyScreenArmory", "armory", "mainMenu"}},
      {"EnableMoneyScreen(-4)",
       [](MenuManager& m) { m.EnableMoneyScreen(-4); },
       {"moneyScreenGlobal", "moneyScreenCrateOpen"},
       {"crateOpen", "moneyScreen", "moneyScreenArmory", "armory", "mainMenu"}},
  };
  FreshMenu shipped;
  shipped.Build();
  MenuManager& menu = shipped.menu();
  // The settings screen comes from its own template; any object stands in for it here.
  SceneObject& settings = shipped.world.Create("Settings");
  // Without this the reference would have no object behind it, and the loop that sets the screens
  // dereferences each one.
  menu.graphicsMenu = Ref<SceneObject>(&settings);
  for (const Row& row : rows) {
    // One start alone would hide mistakes. From all shown, ExitWinScreen would pass even if it did
    // not activate the main menu; from all hidden, it would pass even if it left the win screen
    // up.
    for (const bool before : {true, false}) {
      // The reset runs before each operation, so no row depends on what the one before it left
      // behind.
      for (const Named& screen : kScreens) (menu.*screen.screen)->SetActive(before);
      row.run(menu);
      for (const Named& screen : kScreens) {
        // Activation is looked up first, then deactivation, and a screen in neither set is
        // expected unchanged.
        const bool expected = row.activates.contains(screen.name)     ? true
                              : row.deactivates.contains(screen.name) ? false
                                                                      : before;
        // The object's own flag is compared and not its visibility in the hierarchy, so a screen
        // inside a hidden parent is still judged by what the switch did to it.
        EXPECT_EQ((menu.*screen.screen)->activeSelf(), expected)
            << row.operation << " from all " << (before ? "shown" : "hidden") << ": "
            << screen.name;
      }
    }
  }
}

// Leaving for the main menu in the middle of a crate opening must clean up after it. The test
// first proves that there is something to clean, one model in the holder and the animator's flag
// set, and then that both are gone.
TEST(ScreenSwitches, EnablingTheMainMenuEmptiesTheCrateHolderAndClosesTheCrate) {
  FreshMenu shipped;
  shipped.Build();
  ASSERT_TRUE(shipped.Tap("MainMenu/CratesButton"));
  // The draws are queued before the tap so that the crate's outcome is the same on each run.
  shipped.world.random().Queue({0.2f, 0.0f, 0.1f});
  ASSERT_TRUE(shipped.Tap("CrateOpen/OpenCrateButton"));
  MenuManager& menu = shipped.menu();
  ASSERT_EQ(menu.crateDisplayHolder->childCount(), 1u);
  EXPECT_TRUE(menu.crateAnimator->GetBool("OpenLootCrate"));
  menu.EnableMainMenu();
  // The holder is counted after a step, so that a removal which takes effect at the end of the
  // frame has happened.
  shipped.world.Step();
  EXPECT_TRUE(shipped.Shown("MainMenu"));
  EXPECT_EQ(menu.crateDisplayHolder->childCount(), 0u);
  EXPECT_FALSE(menu.crateAnimator->GetBool("OpenLootCrate"));
}

}  // namespace
}  // namespace rw
