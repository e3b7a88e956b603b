#pragma once

// The loader: one object for the whole run that covers the screen while a scene loads,
// with a progress bar, the percentage and a tip, and carries the run's wave number and the
// finished-level flag from scene to scene.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene.h"

namespace rw {

class Image;
class SceneLoadOperation;
class Text;

template <class T>
class Schema;

class GameManager : public Component {
 public:
  static void Describe(Schema<GameManager>& s);

  /// The live loader, or null before the first scene that holds one. A second loader that
  /// arrives with a later scene removes itself.
  static inline GameManager* Instance = nullptr;
  /// The wave the run has reached: 1 at start, set by the wave managers at every new wave
  /// and read once by every new zombie. Never reset between levels.
  static inline int wave = 1;

  /// The loader's screen.
  Ref<SceneObject> canvas;
  Ref<Image> fillImage;
  Ref<Text> percentLoadedText;
  Ref<Text> tipText;
  /// Says why a load failed while the loader waits to go back to the menu.
  Ref<Text> errorText;
  /// At least one entry; one is shown, picked at random, with every load.
  std::vector<std::string> tips;
  /// Set when a level has been finished; the menu shows its win screen and clears it.
  bool loadLevelWinScreen = false;

  std::shared_ptr<const SceneLoadOperation> currentLoadingOperation;
  bool isLoading = false;

  /// The scene a failed load returns to.
  static constexpr std::string_view kMenuScene = "MenuScene";
  /// Real seconds a load error stays on the screen before the menu is loaded again.
  static constexpr double kErrorSeconds = 4;

  void OnCreate() override;
  void OnRemove() override;
  void FrameTick() override;

  /// Covers the screen for a load that has just been started.
  void Show(std::shared_ptr<const SceneLoadOperation> loadingOperation);
  /// `progress` from 0 to 1: the bar's fill and the percentage, rounded up.
  void SetProgress(float progress);
  void Hide();

 private:
  /// The screen stays up with the error, then the menu loads: the failed load may have
  /// started from the menu, which went when the screen came up.
  void ShowFailure(const SceneLoadOperation& failed);

  std::optional<double> returnToMenuAt_;  // unscaled time
};

/// Starts loading `sceneName` and shows the loader over it; without a loader in the scene
/// the load still runs. False when the scene has no loader service.
bool LoadThroughLoader(Scene& scene, const std::string& sceneName);
/// The same for a scene by build index (the active scene's, to restart a level).
bool LoadThroughLoader(Scene& scene, int buildIndex);

}  // namespace rw
