/*
 * Serves a front menu that keeps no totals of its own: money and crate changes go straight to the
 * preference store, and without a store they are dropped. First-time setup runs on the first
 * frame.
 */
#include "menus/start_menu.h"

#include <vector>

#include "menus/game_manager.h"
#include "platform/preferences.h"
#include "platform/rendering.h"
#include "state/graphics_quality.h"
#include "state/preference_keys.h"
#include "state/stored_progress.h"

namespace rw {

void StartMenu::OnFirstFrame() {
  std::vector<int> unlockedWeapons;
  if (PreferenceStore* store = PreferenceStore::Of(scene()))
    RunFirstTimeSetup(*store, unlockedWeapons);
}

void StartMenu::PlayGame(std::string sceneName) {
  // The menu hides only if the loader accepts the scene; otherwise it stays usable.
  if (LoadThroughLoader(scene(), sceneName)) object().SetActive(false);
}

void StartMenu::EnableGraphics() {
  if (SceneObject* settings = graphicsMenu.get()) settings->SetActive(true);
  if (SceneObject* front = mainMenu.get()) front->SetActive(false);
}

void StartMenu::SetGraphicsQuality(int graphicsQuality) {
  ApplyGraphicsQuality(graphicsQuality, postProccessing.get(), Renderer::Of(scene()).quality,
                       nullptr);
}

void StartMenu::UpdateMoney(int amount) {
  if (PreferenceStore* store = PreferenceStore::Of(scene()))
    AddToCounter(*store, keys::kMoney, amount);
}

void StartMenu::UpdateCrates(int amount) {
  PreferenceStore* store = PreferenceStore::Of(scene());
  if (!store) return;
  AddToCounter(*store, keys::kCrates, amount);
  // Any negative amount counts as one opening: -1 lowers the crates by one and raises the opened
  // counter by one.
  if (amount < 0) AddToCounter(*store, keys::kCratesOpened, 1);
}

}  // namespace rw
