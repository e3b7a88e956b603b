#pragma once

// The menu scene's front end: it counts menu builds, runs the store's first-run set-up,
// offers the review prompt and the win screen, switches the menu's screens, starts play
// scenes through the loader, and runs the armory and the crate screen. The flow, the
// screens, the armory, the crates and the videos live in files of their own.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "common/content_errors.h"
#include "menus/menu_operations.h"
#include "platform/math.h"
#include "platform/scene.h"
#include "platform/schema/template_ref.h"

namespace rw {

class Animator;
class ContentFindings;
class Dropdown;
class Image;
class SpawnDisplay;
class Text;
struct PostProcessProfile;

template <class T>
class Schema;

class MenuManager : public MenuOperations {
 public:
  static void Describe(Schema<MenuManager>& s);
  static void CheckContent(const MenuManager& menu, ContentFindings& findings);

  // ---- screens, shown and hidden as a whole ----
  Ref<SceneObject> mainMenu;
  Ref<SceneObject> levelSelect;
  Ref<SceneObject> survivorSelect;
  Ref<SceneObject> survivalSelect;
  Ref<SceneObject> winScreen;
  Ref<SceneObject> background;
  /// The offer to play the tutorial before the first level.
  Ref<SceneObject> tutorialMenu;
  Ref<SceneObject> reviewGameMenu;
  /// The settings screen.
  Ref<SceneObject> graphicsMenu;
  Ref<SceneObject> armory;
  Ref<SceneObject> crateOpen;
  Ref<SceneObject> buyCrateMenu;
  /// The get-more-money screen's frame and its three sub-screens (from the main menu, the
  /// armory and the crate screen).
  Ref<SceneObject> moneyScreenGlobal;
  Ref<SceneObject> moneyScreen;
  Ref<SceneObject> moneyScreenArmory;
  Ref<SceneObject> moneyScreenCrateOpen;

  Ref<Text> highScoreText;
  /// The scene chosen before the tutorial offer.
  std::string lastLevel;

  /// The crate-opening scenery, created at the world origin when the menu is created.
  TemplateRef openCrateScenePrefab;
  Ref<SceneObject> openCrateScene;
  Ref<Transform> crateDisplayHolder;
  Ref<Animator> crateAnimator;

  std::vector<int> unlockedWeapons;

  // ---- armory ----
  /// One per weapon: weapon id w at index w - 1. Each carries a SpawnDisplay.
  std::vector<Ref<SceneObject>> weaponDisplays;
  /// The class lists' weapon buttons, indexed like `weaponDisplays`.
  std::vector<Ref<Image>> weaponButtons;
  Vector4 defaultColour{1, 1, 1, 1};
  Vector4 viewColour{0.8f, 0.9f, 1, 1};
  Vector4 equippedColour{0.6f, 1, 0.6f, 1};
  Ref<SceneObject> primaryMenu;
  Ref<SceneObject> secondaryMenu;
  Ref<SceneObject> meleeMenu;
  /// 0 primary, 1 secondary, 2 melee.
  Ref<Dropdown> armoryDropdown;
  /// The store key of the open class.
  std::string weaponClass;
  /// Entry c: the equipped weapon of class c when it was last opened.
  std::vector<int> firstOfWeaponClass{0, 0, 0};
  Ref<Text> priceText;
  /// The price tag, shown for locked weapons only.
  Ref<SceneObject> priceObject;
  /// The buy confirmation dialog, with a BuyConfirm.
  Ref<SceneObject> buyMenu;

  // ---- money and crates ----
  /// When unset, the text of the object tagged "MoneyText", looked up once.
  Ref<Text> moneyText;
  Ref<Text> crateAmountText;
  Ref<Text> crateAmountTextOpenCrate;
  Ref<Text> openCrateText;
  Ref<SceneObject> openCrateButton;
  Ref<SceneObject> backButtonOpenCrate;
  Ref<SceneObject> openCrateConfirmButton;
  /// One pool per rarity; each template carries a RotateItem naming its weapon.
  std::vector<TemplateRef> crateDisplaysCommon;
  std::vector<TemplateRef> crateDisplaysRare;
  std::vector<TemplateRef> crateDisplaysEpic;
  /// Shown when a crate pays gems.
  TemplateRef coinObject;
  /// Names the result; its colour shows the rarity.
  Ref<Text> openCrateWeaponText;

  // ---- graphics quality and ads ----
  /// Null: the main camera's profile.
  std::shared_ptr<PostProcessProfile> postProccessing;
  Ref<SceneObject> lights;
  /// Says whether the level videos are on; refreshed by ToggleAds.
  Ref<Text> adsToggleText;

  static constexpr int kCratePrice = 350;
  static constexpr float kWeaponChance = 0.75f;
  /// Seconds from opening a crate to its confirm button and to its gem payout.
  static constexpr float kCrateResultDelay = 0.65f;
  static constexpr int kReviewReward = 100;
  static constexpr std::string_view kTutorialScene = "Tutorial";
  static constexpr std::string_view kStoreAddress = "market://details?id=";

  void OnCreate() override;
  void OnFirstFrame() override;
  void FrameTick() override;

  // ---- flow ----
  void PlayGame(std::string scene);
  void PlayTutorial();
  void PlayGameFromTutorial();
  void ReviewGame();
  void ClearCache();
  /// Applies a quality level in the menu; stores nothing.
  void SetGraphicsQuality(int graphicsQuality) override;
  SceneObject* MainMenuScreen() const override { return mainMenu.get(); }

  // ---- screens ----
  void EnableMainMenu();
  void EnablelevelSelect();
  void EnableSurvivorSelect();
  void EnableSurvivalSelect();
  void ExitWinScreen();
  void EnableGraphics();
  /// 0 from the main menu, 1 from the armory, any other value from the crate screen.
  void EnableMoneyScreen(int screen);
  /// One screen back, as the phone's back button and the desktop's Escape key go.
  void Back();

  // ---- armory ----
  void EnableArmory();
  void EnableArmoryNoReset();
  void SwitchArmoryClass(int armoryClass);
  void DisplayWeapon(int weapon);
  void EquipWeapon(int weaponId);
  void unlockWeapon(int weaponId);
  void buyWeapon(int weaponId);

  // ---- money and crates ----
  void UpdateMoney(int amount) override;
  void UpdateCrates(int amount) override;
  void EnableCrateOpen();
  void BuyCrate();
  void OpenCrate();
  void ResetCrates();
  Routine OpenCrateDelay();
  Routine ShowCrateDelay(int coinAmount);

  // ---- videos ----
  void FreeAd();
  /// The menu's interstitial hook; it never shows a video.
  void RequestAd();
  void ToggleAds();

 private:
  /// Loads `scene` through the loader and deactivates the menu.
  void StartScene(const std::string& scene);
  void ShowAdsToggle();
  void ClearCrateResult();
  void SetCratePrompt();
  int StoredInt(std::string_view key) const;
  /// The display of weapon id `weapon`; null for 0 (no weapon) and, reported once, for an id
  /// outside the displays.
  SpawnDisplay* DisplayOf(int weapon);
  void HideDisplaysAndPaintButtons();
  void MarkEquipped(int weapon);
  bool Unlocked(int weapon) const;

  ContentErrors contentErrors_;
};

}  // namespace rw
