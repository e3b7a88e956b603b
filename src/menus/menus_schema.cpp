/*
 * Binds the menu components to text names, so that classes and members can be reached by string.
 * Each Describe pairs a name with a member pointer, using Field for data and Method for calls, and
 * RegisterMenusComponents adds the classes to the registry under their own names. Renaming a
 * member in C++ leaves its string unchanged, so the two have to be kept in step by hand.
 * SettingsMenu is registered here too, but its Describe sits beside the rest of its code.
 */
#include "menus/buy_confirm.h"
#include "menus/game_manager.h"
#include "menus/loading_screen.h"
#include "menus/menu_manager.h"
#include "menus/menus_components.h"
#include "menus/open_crate_scene_info.h"
#include "menus/rotate_item.h"
#include "menus/settings_menu.h"
#include "menus/spawn_display.h"
#include "menus/turntable_area.h"
#include "platform/animation.h"
#include "platform/rendering.h"
#include "platform/schema.h"
#include "platform/ui.h"

namespace rw {

// Only fields are bound: GameManager exposes no method by name through this schema.
void GameManager::Describe(Schema<GameManager>& s) {
  s.Field("canvas", &GameManager::canvas);
  s.Field("fillImage", &GameManager::fillImage);
  s.Field("percentLoadedText", &GameManager::percentLoadedText);
  s.Field("tipText", &GameManager::tipText);
  s.Field("errorText", &GameManager::errorText);
  s.Field("tips", &GameManager::tips);
  s.Field("loadLevelWinScreen", &GameManager::loadLevelWinScreen);
}

void LoadingScreen::Describe(Schema<LoadingScreen>& s) {
  s.Field("loadingText", &LoadingScreen::loadingText);
  s.Field("loadingProgress", &LoadingScreen::loadingProgress);
}

void MenuManager::Describe(Schema<MenuManager>& s) {
  using M = MenuManager;
  s.Field("mainMenu", &M::mainMenu);
  s.Field("levelSelect", &M::levelSelect);
  s.Field("survivorSelect", &M::survivorSelect);
  s.Field("survivalSelect", &M::survivalSelect);
  s.Field("winScreen", &M::winScreen);
  s.Field("background", &M::background);
  s.Field("tutorialMenu", &M::tutorialMenu);
  s.Field("reviewGameMenu", &M::reviewGameMenu);
  // May be left unset: EnableGraphics then reports a content error and keeps the main menu up.
  // While this screen is active, Back returns at once and leaves closing to the screen itself.
  s.Field("graphicsMenu", &M::graphicsMenu);
  s.Field("armory", &M::armory);
  s.Field("crateOpen", &M::crateOpen);
  s.Field("buyCrateMenu", &M::buyCrateMenu);
  // The shared frame around the three money screens below. Back first checks that this one is
  // active, then which inner screen is: the armory one leads back to the armory, the crate one to
  // crate opening, and otherwise the main menu opens.
  s.Field("moneyScreenGlobal", &M::moneyScreenGlobal);
  s.Field("moneyScreen", &M::moneyScreen);
  s.Field("moneyScreenArmory", &M::moneyScreenArmory);
  s.Field("moneyScreenCrateOpen", &M::moneyScreenCrateOpen);
  s.Field("highScoreText", &M::highScoreText);
  s.Field("openCrateScenePrefab", &M::openCrateScenePrefab);

  s.Field("weaponDisplays", &M::weaponDisplays);
  s.Field("weaponButtons", &M::weaponButtons);
  s.Field("defaultColour", &M::defaultColour);
  s.Field("viewColour", &M::viewColour);
  s.Field("equippedColour", &M::equippedColour);
  s.Field("primaryMenu", &M::primaryMenu);
  s.Field("secondaryMenu", &M::secondaryMenu);
  s.Field("meleeMenu", &M::meleeMenu);
  s.Field("armoryDropdown", &M::armoryDropdown);
  s.Field("firstOfWeaponClass", &M::firstOfWeaponClass);
  s.Field("priceText", &M::priceText);
  s.Field("priceObject", &M::priceObject);
  s.Field("buyMenu", &M::buyMenu);

  s.Field("moneyText", &M::moneyText);
  s.Field("crateAmountText", &M::crateAmountText);
  s.Field("crateAmountTextOpenCrate", &M::crateAmountTextOpenCrate);
  s.Field("openCrateText", &M::openCrateText);
  s.Field("openCrateButton", &M::openCrateButton);
  // The visibility of this button and of openCrateConfirmButton doubles as state. With the crate
  // screen open, Back goes to the main menu if this one is shown, calls ResetCrates if only the
  // confirm button is, and does nothing if neither is.
  s.Field("backButtonOpenCrate", &M::backButtonOpenCrate);
  s.Field("openCrateConfirmButton", &M::openCrateConfirmButton);
  s.Field("crateDisplaysCommon", &M::crateDisplaysCommon);
  s.Field("crateDisplaysRare", &M::crateDisplaysRare);
  s.Field("crateDisplaysEpic", &M::crateDisplaysEpic);
  s.Field("coinObject", &M::coinObject);
  s.Field("openCrateWeaponText", &M::openCrateWeaponText);

  s.Field("postProccessing", &M::postProccessing);
  s.Field("lights", &M::lights);
  s.Field("adsToggleText", &M::adsToggleText);

  s.Method("PlayGame", &M::PlayGame);
  s.Method("PlayTutorial", &M::PlayTutorial);
  s.Method("PlayGameFromTutorial", &M::PlayGameFromTutorial);
  s.Method("ReviewGame", &M::ReviewGame);
  s.Method("ClearCache", &M::ClearCache);
  // SettingsMenu reaches the same operation through the MenuOperations interface, not by this
  // name.
  s.Method("SetGraphicsQuality", &M::SetGraphicsQuality);
  s.Method("EnableMainMenu", &M::EnableMainMenu);
  // The lower-case l belongs to the name, in the string as well as in the method.
  s.Method("EnablelevelSelect", &M::EnablelevelSelect);
  s.Method("EnableSurvivorSelect", &M::EnableSurvivorSelect);
  s.Method("EnableSurvivalSelect", &M::EnableSurvivalSelect);
  s.Method("ExitWinScreen", &M::ExitWinScreen);
  s.Method("EnableGraphics", &M::EnableGraphics);
  // Takes an int that picks the inner screen: 0 shows moneyScreen, 1 shows moneyScreenArmory, and
  // any other value, such as 2, shows moneyScreenCrateOpen.
  s.Method("EnableMoneyScreen", &M::EnableMoneyScreen);
  s.Method("Back", &M::Back);
  s.Method("EnableArmory", &M::EnableArmory);
  s.Method("EnableArmoryNoReset", &M::EnableArmoryNoReset);
  s.Method("SwitchArmoryClass", &M::SwitchArmoryClass);
  s.Method("DisplayWeapon", &M::DisplayWeapon);
  s.Method("EquipWeapon", &M::EquipWeapon);
  s.Method("UpdateMoney", &M::UpdateMoney);
  s.Method("UpdateCrates", &M::UpdateCrates);
  s.Method("EnableCrateOpen", &M::EnableCrateOpen);
  s.Method("BuyCrate", &M::BuyCrate);
  s.Method("OpenCrate", &M::OpenCrate);
  s.Method("ResetCrates", &M::ResetCrates);
  s.Method("FreeAd", &M::FreeAd);
  s.Method("ToggleAds", &M::ToggleAds);
}

// displayInstance is left out because it is runtime state: OnEnable fills it and OnDisable clears
// it.
void SpawnDisplay::Describe(Schema<SpawnDisplay>& s) {
  s.Field("displayObject", &SpawnDisplay::displayObject);
  s.Field("displayPosition", &SpawnDisplay::displayPosition);
  s.Field("displayRotation", &SpawnDisplay::displayRotation);
  s.Field("spawnedWeaponDisplays", &SpawnDisplay::spawnedWeaponDisplays);
  s.Field("equipText", &SpawnDisplay::equipText);
  s.Field("equipButton", &SpawnDisplay::equipButton);
  s.Field("cost", &SpawnDisplay::cost);
}

void BuyConfirm::Describe(Schema<BuyConfirm>& s) {
  s.Field("menuManager", &BuyConfirm::menuManager);
  s.Field("cost", &BuyConfirm::cost);
  s.Field("weapon", &BuyConfirm::weapon);
  s.Field("coinText", &BuyConfirm::coinText);
  s.Method("VerifyBuy", &BuyConfirm::VerifyBuy);
  s.Method("Cancel", &BuyConfirm::Cancel);
}

// Only the sensitivity and the weapon's identity are bound. The drag flag, offsets and rotation
// are public as well, but the pointer callbacks and FrameTick rewrite them while the player drags.
void RotateItem::Describe(Schema<RotateItem>& s) {
  s.Field("_sensitivity", &RotateItem::_sensitivity);
  s.Field("weaponId", &RotateItem::weaponId);
  s.Field("weaponName", &RotateItem::weaponName);
}

void OpenCrateSceneInfo::Describe(Schema<OpenCrateSceneInfo>& s) {
  s.Field("crateAnimator", &OpenCrateSceneInfo::crateAnimator);
  s.Field("CrateGunHolder", &OpenCrateSceneInfo::CrateGunHolder);
}

void TurntableArea::Describe(Schema<TurntableArea>& s) {
  s.Field("models", &TurntableArea::models);
}

// The strings here are a separate set of names from those in the Describe methods: they identify
// whole classes, so two classes must not share one.
void RegisterMenusComponents(ComponentRegistry& registry) {
  registry.Add<GameManager>("GameManager");
  registry.Add<LoadingScreen>("LoadingScreen");
  registry.Add<MenuManager>("MenuManager");
  registry.Add<SpawnDisplay>("SpawnDisplay");
  registry.Add<BuyConfirm>("BuyConfirm");
  registry.Add<RotateItem>("RotateItem");
  registry.Add<OpenCrateSceneInfo>("OpenCrateSceneInfo");
  registry.Add<TurntableArea>("TurntableArea");
  registry.Add<SettingsMenu>("SettingsMenu");
}

}  // namespace rw
