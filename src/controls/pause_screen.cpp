/*
 * Freezes the level and later restores it: Pause saves the time scale and records what it switches
 * off, and Resume undoes that from the record. Both check `paused` first, so a repeated call
 * cannot overwrite the saved state.
 */
#include "controls/pause_screen.h"

#include "platform/input.h"
#include "platform/ui.h"

namespace rw {

void PauseScreen::FrameTick() {
  const Input* input = Input::Of(scene());
  if (!input || !input->GetKeyDown(Key::Escape)) return;
  // A screen over the HUD (the settings) switches its canvas off and answers Escape itself.
  const Canvas* hud = GetComponent<Canvas>();
  if (hud && !hud->enabled) return;
  TogglePause();
}

void PauseScreen::TogglePause() {
  if (paused) {
    Resume();
  } else {
    Pause();
  }
}

void PauseScreen::Pause() {
  const SceneObject* hud = playingHud.get();
  // Without a playingHud reference, nothing but `paused` holds the pause back.
  if (paused || (hud && !hud->activeInHierarchy())) return;
  paused = true;
  resumeTimeScale_ = scene().time().timeScale;
  scene().time().timeScale = 0;
  rested_.clear();
  for (const Ref<Component>& each : restWhilePaused) {
    Component* component = each.get();
    // Components already off are not recorded, so Resume will not switch them on.
    if (!component || !component->enabled) continue;
    component->enabled = false;
    rested_.push_back(each);
  }
  if (Input* input = Input::Of(scene())) {
    input->SetCursorLockState(CursorLockMode::None);
    input->SetCursorVisible(true);
  }
  if (SceneObject* shown = screen.get()) shown->SetActive(true);
}

void PauseScreen::Resume() {
  if (!paused) return;
  paused = false;
  // The saved scale returns, so slow motion at 0.5 outlasts a pause.
  scene().time().timeScale = resumeTimeScale_;
  for (const Ref<Component>& each : rested_) {
    if (Component* component = each.get()) component->enabled = true;
  }
  rested_.clear();
  if (SceneObject* shown = screen.get()) shown->SetActive(false);
}

}  // namespace rw
