#pragma once

// The one set-up of a run's scene, windowed or headless: the same services in the same
// order, the input script or the bot at the controls, and the same first scene.

#include <memory>
#include <ostream>

#include "app/game_services.h"
#include "app/options.h"
#include "app/run_instruments.h"
#include "platform/audio.h"
#include "platform/input.h"

namespace rw {

class RenderBackend;
class Renderer;
class Replay;
class Scene;
class SceneLoader;
class ScriptedInput;

/// What differs between a window and a headless run: where pictures, sound and input go.
struct SceneDevices {
  std::unique_ptr<RenderBackend> renderBackend;
  AudioOutput audio = AudioOutput::kNone;
  /// The player's devices. Ignored when a script or the bot plays: they play through a
  /// scripted backend, which stands for a phone.
  std::unique_ptr<InputBackend> input;
  Vector2 screenSize = Input::kDefaultScreenSize;
};

struct SceneServices {
  Renderer* renderer = nullptr;
  Input* input = nullptr;
  /// The backend the script or the bot plays through; null when a player does.
  ScriptedInput* scriptedInput = nullptr;
  SceneLoader* loader = nullptr;
  std::unique_ptr<RunInstruments> instruments;
};

/// Whether a script or the bot plays instead of a player.
bool PlaysScripted(const Options& options);

/// Adds the run's services to `scene`; a `replay` sets the recorded device, and when it
/// plays on another screen than `devices.screenSize` the run says so on `out`.
/// Null, with the message on `err`, when the input script cannot be read or the
/// recording (--record) cannot be created.
std::unique_ptr<SceneServices> SetUpSceneServices(Scene& scene, SceneDevices devices,
                                                  GameServices& game, const Options& options,
                                                  std::ostream& out, std::ostream& err,
                                                  const Replay* replay = nullptr);

/// Loads the scene named with --scene, else the first scene of the build list (the menu).
/// A level named directly first gets the store's first-run set-up the menu would have run;
/// the menu runs its own.
/// Returns 0, or the exit code after saying on `err` what went wrong: 2 for a name that
/// is refused or not in the content, 1 for a scene that cannot be built.
int StartFirstScene(SceneLoader& loader, PreferenceStore& preferences, const Options& options,
                    std::ostream& err);

}  // namespace rw
