/*
 * Runs the settings screen from showing to closing. OnEnable slows time, hides the HUD and spawner
 * canvases, frees the cursor and loads the stored preferences into the controls; OnDisable puts
 * the scene back. In between, the setters write choices to the preference store, while graphics
 * quality alone waits in a member. ExitSettingsMenu pushes the values to the player, or to the
 * menu when OnEnable found no player, and then deactivates the object, which brings on OnDisable.
 */
#include "menus/settings_menu.h"

#include <string>

#include "controls/rigidbody_first_person_controller.h"
#include "menus/game_manager.h"
#include "menus/menu_operations.h"
#include "platform/input.h"
#include "platform/math.h"
#include "platform/notifications.h"
#include "platform/preferences.h"
#include "platform/rendering.h"
#include "platform/schema.h"
#include "platform/ui.h"
#include "player/player.h"
#include "state/firing_scheme.h"
#include "state/player_initilization.h"
#include "state/preference_keys.h"
#include "waves/adaptive_zombie_spawner_manager.h"
#include "waves/zombie_spawner_manager.h"
#include "weapons/first_person_body.h"
#include "weapons/look_input.h"
#include "weapons/player_shoot.h"

namespace rw {
namespace {

constexpr std::string_view kSpawnerTag = "ZombieSpawnerManager";
constexpr std::string_view kAdaptiveSpawnerTag = "AdaptiveZombieSpawnerManager";
constexpr std::string_view kPlayerTag = "Player";
constexpr std::string_view kMenuScene = "MenuScene";

// A label that is not set is skipped, so a template may leave out any of them.
void SetLabel(const Ref<Text>& label, std::string text) {
  if (Text* shown = label.get()) shown->text = std::move(text);
}

}  // namespace

void SettingsMenu::OnEnable() {
  scene().time().timeScale = kShownTimeScale;
  ShowSpawnerDisplays(false);
  if (SceneObject* found = scene().FindWithTag(kPlayerTag)) {
    player = Ref<SceneObject>(found);
    if (Player* vitals = found->GetComponent<Player>()) {
      if (Canvas* hud = vitals->playerCanvas.get()) hud->enabled = false;
    }
    // The pointer must be free to reach the controls: a desktop player's look holds it.
    if (auto* body = found->GetComponent<RigidbodyFirstPersonController>()) {
      // Read before the lock is released, so that OnDisable can hand back the setting the player
      // had.
      lookHeldCursor_ = body->mouseLook.lockCursor;
      body->mouseLook.SetCursorLock(false, Input::Of(scene()));
    }
  }
  // Nothing measured yet on the first showing: the last frame stands in, rather than a
  // label reading 0 for the six seconds until the next refresh.
  if (deltaTime <= 0) {
    deltaTime = scene().time().unscaledDeltaTime;
    fps = deltaTime > 0 ? 1.0f / deltaTime : 0.0f;
  }
  // Fills the label now, because the first repeat comes only after a full interval: 0.3 s of game
  // time at 5 % speed is 6 s of real time.
  UpdateFps();
  StartRepeating("UpdateFps", &SettingsMenu::UpdateFps, kFpsRefreshSeconds, kFpsRefreshSeconds);
  LoadControls();
}

void SettingsMenu::OnDisable() {
  // Sets normal speed whatever the scale was before the screen was shown; no earlier value is
  // kept.
  scene().time().timeScale = 1;
  CancelRepeating("UpdateFps");
  ShowSpawnerDisplays(true);
  if (menuSettings) {
    // The menu is looked up on the root of this object's hierarchy, not through menuManager, so
    // the menu's instance has to stay under the object that carries MenuOperations.
    SceneObject& root = transform().root().object();
    if (auto* menu = root.GetComponent<MenuOperations>()) {
      if (SceneObject* mainMenu = menu->MainMenuScreen()) mainMenu->SetActive(true);
    }
  }
  if (SceneObject* playerObject = player.get()) {
    if (Player* vitals = playerObject->GetComponent<Player>()) {
      if (Canvas* hud = vitals->playerCanvas.get()) hud->enabled = true;
    }
    if (auto* body = playerObject->GetComponent<RigidbodyFirstPersonController>()) {
      body->mouseLook.lockCursor = lookHeldCursor_;
      const auto* mode = playerObject->GetComponent<LookInputMode>();
      // Locked again only for a player with a LookInputMode that is not using touch; without that
      // component the cursor counts as free.
      body->mouseLook.m_cursorIsLocked = mode && !mode->usesTouch();
    }
  }
}

// Averages the kept duration with the new one, so older frames fade by half each time: 0.02 s kept
// and 0.04 s measured give 0.03 s, or about 33 frames per second.
void SettingsMenu::FrameTick() {
  // Real time: at the screen's 5 % speed game time would show a twentieth of the rate.
  deltaTime = (deltaTime + scene().time().unscaledDeltaTime) * 0.5f;
  fps = deltaTime > 0 ? 1.0f / deltaTime : 0.0f;
}

void SettingsMenu::LateTick() {
  // Escape closes the level's screen as the phone's back button would. Late, so the pause
  // screen has already seen the HUD switched off this frame and leaves the key alone.
  if (menuSettings) return;
  const Input* input = Input::Of(scene());
  if (input && input->GetKeyDown(Key::Escape)) ExitSettingsMenu();
}

// Without a store the controls keep their authored values.
void SettingsMenu::LoadControls() {
  PreferenceStore* store = PreferenceStore::Of(scene());
  if (!store) return;
  // A control already at the stored value fires nothing, so its label and the chosen
  // quality are taken from it afterwards as well: the first showing of a control authored
  // at the stored value would show the authored label, and closing would apply quality 0.
  if (Slider* slider = targetFpsSlider.get()) {
    slider->SetValue(static_cast<float>(store->GetInt(keys::kTargetFps)));
    SetLabel(fpsText, "FPS: " + std::to_string(RoundToInt(slider->value())));
  }
  if (Slider* slider = sensitivitySlider.get()) {
    // A stored 0.35 becomes slider position 35; rounding removes the fraction that the float
    // product may carry.
    slider->SetValue(static_cast<float>(
        RoundToInt(store->GetFloat(keys::kLookSensitivity) * kSensitivitySliderScale)));
    SetLabel(sensitivityText, std::to_string(RoundToInt(slider->value())));
  }
  if (Slider* slider = aimSensitivitySlider.get()) {
    slider->SetValue(store->GetFloat(keys::kAimSensitivity));
    SetLabel(aimSensitivityText, FloatText(slider->value()));
  }
  if (Dropdown* dropdown = graphicsQualityDropdown.get()) {
    dropdown->SetValue(store->GetInt(keys::kGraphicsQuality));
    graphicsQuality = dropdown->value();
  }
  if (Dropdown* dropdown = controlSchemeDropdown.get()) {
    dropdown->SetValue(store->GetInt(keys::kAutomaticShoot));
  }
  if (Dropdown* dropdown = dailyRemindersDropdown.get()) {
    // Set without notifying, so that merely opening the screen does not run SetDailyReminders and
    // cancel notifications. Any stored value other than 1 selects entry 0.
    dropdown->SetValueWithoutNotify(store->GetInt(keys::kDailyRemindersOff) == 1 ? 1 : 0);
  }
}

void SettingsMenu::SetTargetFps(float targetFps) {
  // Label and store get the same whole number, but the renderer keeps its old target until
  // ExitSettingsMenu.
  const int rounded = RoundToInt(targetFps);
  SetLabel(fpsText, "FPS: " + std::to_string(rounded));
  if (PreferenceStore* store = PreferenceStore::Of(scene()))
    store->SetInt(keys::kTargetFps, rounded);
}

void SettingsMenu::SetSensitivity(float sensitivity) {
  SetLabel(sensitivityText, std::to_string(RoundToInt(sensitivity)));
  if (PreferenceStore* store = PreferenceStore::Of(scene())) {
    // Reverses the scaling in LoadControls: slider 35 is stored as 0.35. Only the label is
    // rounded, not the stored value.
    store->SetFloat(keys::kLookSensitivity, sensitivity / kSensitivitySliderScale);
  }
}

void SettingsMenu::SetAimSensitivity(float sensitivity) {
  SetLabel(aimSensitivityText, FloatText(sensitivity));
  if (PreferenceStore* store = PreferenceStore::Of(scene())) {
    store->SetFloat(keys::kAimSensitivity, sensitivity);
  }
}

void SettingsMenu::SetControlScheme(int scheme) {
  if (PreferenceStore* store = PreferenceStore::Of(scene()))
    store->SetInt(keys::kAutomaticShoot, scheme);
}

// Writes nothing to the store; ExitSettingsMenu passes the choice on, so leaving by another way
// does not apply it.
void SettingsMenu::ChangeGraphicsQuality(int quality) {
  graphicsQuality = quality;
}

void SettingsMenu::SetDailyReminders(int choice) {
  const bool off = choice == 1;
  if (PreferenceStore* store = PreferenceStore::Of(scene())) {
    store->SetInt(keys::kDailyRemindersOff, off ? 1 : 0);
  }
  // Turning reminders on only records the choice; nothing is scheduled here.
  if (!off) return;
  if (NotificationService* notifications = NotificationService::Of(scene())) {
    notifications->CancelAll();
  }
}

void SettingsMenu::UpdateFps() {
  SetLabel(currentFpsText, "CURRENT FPS: " + std::to_string(RoundToInt(fps)));
}

void SettingsMenu::ExitSettingsMenu() {
  PreferenceStore* store = PreferenceStore::Of(scene());
  if (SceneObject* playerObject = player.get()) {
    ApplyToPlayer(*playerObject);
  } else {
    // The quality is stored only on this branch. In a level it goes to the running scene through
    // ApplyToPlayer and the stored level stays as it was.
    if (store) store->SetInt(keys::kGraphicsQuality, graphicsQuality);
    if (MenuOperations* menu = menuManager.get()) {
      menu->SetGraphicsQuality(store ? store->GetInt(keys::kGraphicsQuality) : graphicsQuality);
    }
  }
  // Applies to both branches; without a store the current frame rate target stays.
  if (store) Renderer::Of(scene()).quality.targetFrameRate = store->GetInt(keys::kTargetFps);
  // Comes last, since hiding the object triggers OnDisable, which restores time, HUD and cursor.
  object().SetActive(false);
}

void SettingsMenu::ApplyToPlayer(SceneObject& playerObject) {
  PreferenceStore* store = PreferenceStore::Of(scene());
  // Sensitivities and firing scheme are read back from the store, where the setters put them, so
  // without one only the quality below is applied.
  if (store) {
    if (auto* body = playerObject.GetComponent<FirstPersonBody>()) {
      body->SetLookSensitivity(store->GetFloat(keys::kLookSensitivity));
    }
    if (auto* shooter = playerObject.GetComponent<PlayerShoot>()) {
      shooter->aimSensitivityMultiplier = store->GetFloat(keys::kAimSensitivity);
      const FiringScheme scheme = FiringSchemeFor(store->GetInt(keys::kAutomaticShoot));
      shooter->automaticShoot = scheme.automaticShoot;
      shooter->semiAutomaticShoot = scheme.semiAutomaticShoot;
      // Unlike the level's start-up, this shows the fire joystick in every kind of level.
      const Player* vitals = playerObject.GetComponent<Player>();
      if (SceneObject* stick = vitals ? vitals->shootJoystick.get() : nullptr) {
        stick->SetActive(!scheme.hideFireJoystick);
      }
    }
  }
  // The quality goes to the first PlayerInitilization found under the scene's roots, and the
  // search ends there.
  for (SceneObject* root : scene().RootObjects()) {
    if (auto* startUp = root->GetComponentInChildren<PlayerInitilization>()) {
      startUp->SetGraphicsQuality(graphicsQuality);
      return;
    }
  }
}

void SettingsMenu::ReturnToMenu() {
  LoadThroughLoader(scene(), std::string(kMenuScene));
}

// Switches only the canvases, so the spawner objects stay active and can be found by tag again on
// hiding. The two kinds are looked up independently and either may be absent.
void SettingsMenu::ShowSpawnerDisplays(bool shown) {
  if (SceneObject* found = scene().FindWithTag(kSpawnerTag)) {
    if (auto* manager = found->GetComponent<ZombieSpawnerManager>()) {
      if (Canvas* display = manager->zombieSpawnerCanvas.get()) display->enabled = shown;
    }
  }
  if (SceneObject* found = scene().FindWithTag(kAdaptiveSpawnerTag)) {
    if (auto* manager = found->GetComponent<AdaptiveZombieSpawnerManager>()) {
      if (Canvas* display = manager->zombieSpawnerCanvas.get()) display->enabled = shown;
    }
  }
}

// The measured frame rate, the chosen quality and the player reference are not bound, being filled
// in while the screen runs.
void SettingsMenu::Describe(Schema<SettingsMenu>& s) {
  s.Field("fpsText", &SettingsMenu::fpsText);
  s.Field("sensitivityText", &SettingsMenu::sensitivityText);
  s.Field("aimSensitivityText", &SettingsMenu::aimSensitivityText);
  s.Field("currentFpsText", &SettingsMenu::currentFpsText);
  s.Field("targetFpsSlider", &SettingsMenu::targetFpsSlider);
  s.Field("sensitivitySlider", &SettingsMenu::sensitivitySlider);
  s.Field("aimSensitivitySlider", &SettingsMenu::aimSensitivitySlider);
  s.Field("graphicsQualityDropdown", &SettingsMenu::graphicsQualityDropdown);
  s.Field("controlSchemeDropdown", &SettingsMenu::controlSchemeDropdown);
  s.Field("dailyRemindersDropdown", &SettingsMenu::dailyRemindersDropdown);
  s.Field("menuSettings", &SettingsMenu::menuSettings);
  s.Field("menuManager", &SettingsMenu::menuManager);
  s.Method("SetTargetFps", &SettingsMenu::SetTargetFps);
  s.Method("SetSensitivity", &SettingsMenu::SetSensitivity);
  s.Method("SetAimSensitivity", &SettingsMenu::SetAimSensitivity);
  s.Method("SetControlScheme", &SettingsMenu::SetControlScheme);
  s.Method("ChangeGraphicsQuality", &SettingsMenu::ChangeGraphicsQuality);
  s.Method("SetDailyReminders", &SettingsMenu::SetDailyReminders);
  s.Method("ExitSettingsMenu", &SettingsMenu::ExitSettingsMenu);
  s.Method("ReturnToMenu", &SettingsMenu::ReturnToMenu);
}

}  // namespace rw
