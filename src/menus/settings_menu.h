#pragma once

// The settings screen, one template for the menu (the menu's graphics menu) and the levels
// (created by the HUD's settings button). Every control change is stored at once; look,
// aim, firing scheme, frame rate and quality reach the running scene when it is closed.
// While it is shown the game runs at 5 % speed and a level's controls are hidden.

#include "platform/scene.h"

namespace rw {

class Dropdown;
class MenuOperations;
class Slider;
class Text;
template <class T>
class Schema;

class SettingsMenu : public Component {
 public:
  static constexpr float kShownTimeScale = 0.05f;
  /// Seconds of game time between refreshes of the measured frame rate.
  static constexpr float kFpsRefreshSeconds = 0.3f;
  /// The sensitivity slider shows the stored look sensitivity times this.
  static constexpr float kSensitivitySliderScale = 100;

  Ref<Text> fpsText;
  Ref<Text> sensitivityText;
  Ref<Text> aimSensitivityText;
  Ref<Text> currentFpsText;
  Ref<Slider> targetFpsSlider;
  Ref<Slider> sensitivitySlider;
  Ref<Slider> aimSensitivitySlider;
  /// Four entries, quality levels 0 to 3.
  Ref<Dropdown> graphicsQualityDropdown;
  /// Three entries: manual, automatic and semi-automatic firing.
  Ref<Dropdown> controlSchemeDropdown;
  /// Two entries: daily reminders on (0) and off (1).
  Ref<Dropdown> dailyRemindersDropdown;
  /// Smoothed real frame duration, seconds.
  float deltaTime = 0;
  float fps = 0;
  /// Chosen in the dropdown, applied on close.
  int graphicsQuality = 0;
  /// The player, found when shown in a level.
  Ref<SceneObject> player;
  /// The menu's own instance.
  bool menuSettings = false;
  Ref<MenuOperations> menuManager;

  static void Describe(Schema<SettingsMenu>& s);

  void OnEnable() override;
  void OnDisable() override;
  void FrameTick() override;
  void LateTick() override;

  void SetTargetFps(float targetFps);
  void SetSensitivity(float sensitivity);
  void SetAimSensitivity(float sensitivity);
  void SetControlScheme(int scheme);
  void ChangeGraphicsQuality(int quality);
  /// 0 keeps the daily reminders, 1 turns them off and cancels those pending.
  void SetDailyReminders(int choice);

  void ExitSettingsMenu();
  void ReturnToMenu();
  void UpdateFps();

 private:
  void LoadControls();
  void ApplyToPlayer(SceneObject& playerObject);
  void ShowSpawnerDisplays(bool shown);

  bool lookHeldCursor_ = true;  // the look's own cursor lock, handed back on hiding
};

}  // namespace rw
