/*
 * Drives the loading screen from the start of a load to its end. StartLoad gets an operation from
 * the scene's loader service and hands it to Show; FrameTick then polls it, updates the progress
 * and hides the screen when it is done. A failure drops the operation, shows the error and sets a
 * time at which FrameTick loads the menu.
 */
#include "menus/game_manager.h"

#include <cmath>

#include "platform/scene_loading.h"
#include "platform/ui.h"

namespace rw {

void GameManager::OnCreate() {
  if (canvas) canvas->SetActive(true);
  if (Instance && Instance != this) {
    // The whole root goes, not just this object, and Instance stays with the first loader.
    scene().Remove(transform().root().object());
    return;
  }
  Instance = this;
  scene().KeepAcrossScenes(transform().root().object());
  Hide();
}

void GameManager::OnRemove() {
  // A duplicate being removed must not clear the pointer to the live loader.
  if (Instance == this) Instance = nullptr;
}

void GameManager::FrameTick() {
  if (returnToMenuAt_ && scene().time().unscaledTime >= *returnToMenuAt_) {
    // Cleared first so the return fires once. A failure at 10 s of unscaled time loads the menu at
    // 14 s.
    returnToMenuAt_.reset();
    LoadThroughLoader(scene(), std::string(kMenuScene));
    return;
  }
  if (!isLoading || !currentLoadingOperation) return;
  SetProgress(currentLoadingOperation->progress());
  if (!currentLoadingOperation->done()) return;
  if (currentLoadingOperation->failed()) {
    ShowFailure(*currentLoadingOperation);
  } else {
    Hide();
  }
}

void GameManager::ShowFailure(const SceneLoadOperation& failed) {
  // The menu failing too leaves nothing to go back to: the scene that asked stays.
  if (failed.sceneName() == kMenuScene) {
    Hide();
    return;
  }
  if (errorText) {
    const std::string name = failed.sceneName().empty()
                                 ? "scene " + std::to_string(failed.buildIndex())
                                 : failed.sceneName();
    errorText->text = "Cannot load " + name + ": " + failed.error();
  }
  // The failed reference points into this operation, so its name and error must be read before the
  // reset.
  currentLoadingOperation.reset();
  isLoading = false;
  returnToMenuAt_ = scene().time().unscaledTime + kErrorSeconds;
}

void GameManager::Show(std::shared_ptr<const SceneLoadOperation> loadingOperation) {
  if (tipText && !tips.empty()) {
    const int pick = scene().random().Range(0, static_cast<int>(tips.size()));
    tipText->text = "Tip: " + tips[static_cast<std::size_t>(pick)];
  }
  if (SceneObject* menu = scene().FindWithTag("MainMenu")) scene().Remove(*menu);
  object().SetActive(true);
  if (errorText) errorText->text.clear();
  // A new load cancels a pending return to the menu.
  returnToMenuAt_.reset();
  currentLoadingOperation = std::move(loadingOperation);
  SetProgress(0);
  isLoading = true;
}

void GameManager::SetProgress(float progress) {
  if (fillImage) fillImage->fillAmount = progress;
  if (percentLoadedText) {
    // Rounded up, so 0.421 reads as 43.
    percentLoadedText->text = std::to_string(static_cast<int>(std::ceil(progress * 100.0f)));
  }
}

void GameManager::Hide() {
  object().SetActive(false);
  currentLoadingOperation.reset();
  isLoading = false;
}

namespace {

template <class Target>
bool StartLoad(Scene& scene, const Target& target) {
  SceneLoader* loader = SceneLoader::Of(scene);
  if (!loader) return false;
  auto operation = loader->LoadAsync(target);
  GameManager* manager = GameManager::Instance;
  if (manager && &manager->scene() == &scene) manager->Show(std::move(operation));
  // True means only that a loader service took the request; a failed load shows up later, in
  // FrameTick.
  return true;
}

}  // namespace

bool LoadThroughLoader(Scene& scene, const std::string& sceneName) {
  return StartLoad(scene, std::string_view(sceneName));
}

bool LoadThroughLoader(Scene& scene, int buildIndex) {
  return StartLoad(scene, buildIndex);
}

}  // namespace rw
