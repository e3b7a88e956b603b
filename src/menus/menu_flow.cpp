/*
 * Takes the menu from creation to the start of a play scene. OnCreate counts the visit and builds
 * the crate scenery; OnFirstFrame then loads the owned weapons, picks the screen to open on and
 * fills the labels. Play requests go through StartScene, after a tutorial offer if the tutorial
 * flag is not set. Settings and progress are read through StoredInt.
 */
#include <string>

#include "common/presentation.h"
#include "menus/game_manager.h"
#include "menus/menu_manager.h"
#include "menus/open_crate_scene_info.h"
#include "platform/application.h"
#include "platform/input.h"
#include "platform/preferences.h"
#include "platform/rendering.h"
#include "state/graphics_quality.h"
#include "state/preference_keys.h"
#include "state/stored_progress.h"

namespace rw {

void MenuManager::OnCreate() {
  PreferenceStore* store = PreferenceStore::Of(scene());
  if (store) AddToCounter(*store, keys::kMenuOpenAmount, 1);
  ShowText(highScoreText, WithNumber("Best: ", StoredInt(keys::kHighscore)));
  openCrateScene = Ref<SceneObject>(
      Instantiate(scene(), openCrateScenePrefab, {0, 0, 0}, Quaternion(1, 0, 0, 0)));
  if (SceneObject* scenery = openCrateScene.get()) {
    // Without this component the animator and holder keep their authored values, and OpenCrate
    // copes with a missing holder.
    if (auto* info = scenery->GetComponentInChildren<OpenCrateSceneInfo>(true)) {
      crateAnimator = info->crateAnimator;
      crateDisplayHolder = info->CrateGunHolder;
    }
  }
}

void MenuManager::OnFirstFrame() {
  unlockedWeapons.clear();
  PreferenceStore* store = PreferenceStore::Of(scene());
  if (store) RunFirstTimeSetup(*store, unlockedWeapons);
  // Stored counts of 3, 6 and 9 bring up the prompt, until the reviewed flag is set.
  if (StoredInt(keys::kMenuOpenAmount) % 3 == 0 && StoredInt(keys::kReviewedGame) == 0) {
    Show(reviewGameMenu, true);
  }
  if (GameManager* loader = GameManager::Instance; loader && loader->loadLevelWinScreen) {
    Show(mainMenu, false);
    Show(winScreen, true);
    // Cleared once used, so the next visit to the menu opens normally.
    loader->loadLevelWinScreen = false;
  }
  // Must come before SwitchArmoryClass, which labels weapons from this list.
  if (store) unlockedWeapons = ReadUnlockedWeapons(*store);
  // Zero amounts leave the balances alone and only fill in the labels.
  UpdateMoney(0);
  UpdateCrates(0);
  SwitchArmoryClass(0);
  SetGraphicsQuality(StoredInt(keys::kGraphicsQuality));
  ShowAdsToggle();
}

void MenuManager::FrameTick() {
  const Input* input = Input::Of(scene());
  if (input && input->GetKeyDown(Key::Escape)) Back();
}

void MenuManager::StartScene(const std::string& sceneName) {
  // The menu stays active when the scene has no loader service.
  if (LoadThroughLoader(scene(), sceneName)) object().SetActive(false);
}

void MenuManager::PlayGame(std::string sceneName) {
  if (StoredInt(keys::kTutorialComplete) == 1) {
    StartScene(sceneName);
    return;
  }
  lastLevel = std::move(sceneName);
  Show(tutorialMenu, true);
}

void MenuManager::PlayTutorial() {
  if (PreferenceStore* store = PreferenceStore::Of(scene())) {
    // Set before the load, so starting the tutorial is enough to end the offer.
    store->SetInt(keys::kTutorialComplete, 1);
  }
  StartScene(std::string(kTutorialScene));
}

void MenuManager::PlayGameFromTutorial() {
  if (!lastLevel.empty()) StartScene(lastLevel);
}

void MenuManager::ReviewGame() {
  Show(reviewGameMenu, false);
  PreferenceStore* store = PreferenceStore::Of(scene());
  // A second press before the prompt has gone (two fingers, one frame) pays nothing more.
  if (!store || store->GetInt(keys::kReviewedGame, 0) == 1) return;
  UpdateMoney(kReviewReward);
  // This flag blocks a second reward and also stops the prompt in OnFirstFrame.
  store->SetInt(keys::kReviewedGame, 1);
  if (Application* application = Application::Of(scene())) {
    application->OpenAddress(std::string(kStoreAddress) + application->Identifier());
  }
}

void MenuManager::ClearCache() {
  if (PreferenceStore* store = PreferenceStore::Of(scene())) ClearStoredProgress(*store);
}

void MenuManager::SetGraphicsQuality(int graphicsQuality) {
  PostProcessProfile* profile = postProccessing.get();
  // The menu's own profile wins; otherwise the main camera's is used, which may also be null.
  if (!profile) {
    const Camera* camera = Camera::main(scene());
    profile = camera ? camera->postProcessProfile.get() : nullptr;
  }
  ApplyGraphicsQuality(graphicsQuality, profile, Renderer::Of(scene()).quality, lights.get());
}

// A missing store and a missing key both read as 0, so callers treat 0 as off, none or empty.
int MenuManager::StoredInt(std::string_view key) const {
  const PreferenceStore* store = PreferenceStore::Of(scene());
  return store ? store->GetInt(key, 0) : 0;
}

}  // namespace rw
