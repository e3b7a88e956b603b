#include "common/presentation.h"
#include "menus/menu_manager.h"

namespace rw {

void MenuManager::EnableMainMenu() {
  Show(backButtonOpenCrate, true);
  Show(openCrateButton, true);
  Show(background, true);
  Show(mainMenu, true);
  Show(survivorSelect, false);
  Show(moneyScreenGlobal, false);
  Show(openCrateConfirmButton, false);
  Show(crateOpen, false);
  Show(openCrateScene, false);
  Show(armory, false);
  Show(levelSelect, false);
  ClearCrateResult();
}

void MenuManager::EnablelevelSelect() {
  Show(levelSelect, true);
  Show(mainMenu, false);
  Show(survivorSelect, false);
  Show(survivalSelect, false);
  RequestAd();
}

void MenuManager::EnableSurvivorSelect() {
  Show(survivorSelect, true);
  Show(mainMenu, false);
  Show(levelSelect, false);
}

void MenuManager::EnableSurvivalSelect() {
  Show(survivalSelect, true);
  Show(mainMenu, false);
  Show(levelSelect, false);
}

void MenuManager::ExitWinScreen() {
  Show(mainMenu, true);
  Show(winScreen, false);
  RequestAd();
}

void MenuManager::EnableGraphics() {
  if (!graphicsMenu) {
    // Leaving the main menu for nothing would strand the player on an empty screen.
    contentErrors_.Report(*this, "MenuManager", "graphicsMenu",
                          "no settings screen is set; the settings button does nothing");
    return;
  }
  Show(graphicsMenu, true);
  Show(mainMenu, false);
}

void MenuManager::EnableMoneyScreen(int screen) {
  Show(crateOpen, false);
  Show(moneyScreen, false);
  Show(moneyScreenArmory, false);
  Show(moneyScreenCrateOpen, false);
  Show(armory, false);
  Show(mainMenu, false);
  Show(moneyScreenGlobal, true);
  if (screen == 0) {
    Show(moneyScreen, true);
  } else if (screen == 1) {
    Show(moneyScreenArmory, true);
  } else {
    Show(moneyScreenCrateOpen, true);
  }
}

namespace {

bool Shown(const Ref<SceneObject>& screen) {
  return screen && screen->activeSelf();
}

}  // namespace

void MenuManager::Back() {
  // Dialogs first, then the screen under them; the settings screen closes itself.
  if (Shown(graphicsMenu)) return;
  if (Shown(buyMenu)) {
    Show(buyMenu, false);
  } else if (Shown(reviewGameMenu)) {
    Show(reviewGameMenu, false);
  } else if (Shown(tutorialMenu)) {
    Show(tutorialMenu, false);
  } else if (Shown(moneyScreenGlobal)) {
    if (Shown(moneyScreenArmory)) {
      EnableArmoryNoReset();
    } else if (Shown(moneyScreenCrateOpen)) {
      EnableCrateOpen();
    } else {
      EnableMainMenu();
    }
  } else if (Shown(armory)) {
    EnableMainMenu();
  } else if (Shown(crateOpen)) {
    // While a crate opens its back button is hidden: the result must be seen first, and
    // once it has been, back goes on as the confirm button does.
    if (Shown(backButtonOpenCrate)) {
      EnableMainMenu();
    } else if (Shown(openCrateConfirmButton)) {
      ResetCrates();
    }
  } else if (Shown(survivalSelect)) {
    Show(survivalSelect, false);
    EnableSurvivorSelect();
  } else if (Shown(levelSelect)) {
    EnableSurvivorSelect();
  } else if (Shown(survivorSelect)) {
    EnableMainMenu();
  } else if (Shown(winScreen)) {
    ExitWinScreen();
  }
}

}  // namespace rw
