/*
 * Builds a run's scene around a single input backend, either the player's device or a scripted
 * one, with a recorder wrapped around it on request, and then loads the opening scene.
 * SetUpSceneServices comes first, because StartFirstScene needs the loader it adds. The raw
 * pointers it hands back refer to objects the scene keeps, so they are of use only while the scene
 * lives.
 */
#include "app/scene_services.h"

#include "app/recording.h"
#include "menus/game_manager.h"

#include "platform/animation.h"
#include "platform/application.h"
#include "platform/input/scripted_input.h"
#include "platform/navigation.h"
#include "platform/rendering.h"
#include "platform/scene.h"
#include "platform/scene_loading.h"
#include "platform/ui/event_system.h"
#include "platform/video_ads.h"
#include "state/developer_tools.h"
#include "state/stored_progress.h"

namespace rw {

bool PlaysScripted(const Options& options) {
  // A replay counts as scripted because its recorded events are queued on the same scripted
  // backend.
  return options.autoplay || !options.inputScript.empty() || !options.replayFile.empty();
}

std::unique_ptr<SceneServices> SetUpSceneServices(Scene& scene, SceneDevices devices,
                                                  GameServices& game, const Options& options,
                                                  std::ostream& out, std::ostream& err,
                                                  const Replay* replay) {
  auto services = std::make_unique<SceneServices>();
  services->renderer = &scene.AddSystem<Renderer>(scene, std::move(devices.renderBackend));
  scene.AddSystem<ScenePreferences>(game.preferences);
  scene.AddSystem<SceneApplication>(game.application);
  scene.AddSystem<VideoAds>(scene.time());
  scene.AddSystem<Audio>(devices.audio);
  scene.AddSystem<Animation>();
  scene.AddSystem<Navigation>(scene);
  // Rescaled() depends on the screen given to PlayOn, so the caller sets that before this set-up.
  if (replay && replay->Rescaled()) {
    const Vector2 recorded = replay->header().screenSize;
    out << "replay: recorded on a " << recorded.x << "x" << recorded.y << " screen, played on "
        << devices.screenSize.x << "x" << devices.screenSize.y
        << ": the HUD lays out for this screen and recorded touches are moved in proportion, "
           "so the run may not repeat exactly\n";
  }
  std::unique_ptr<InputBackend> backend;
  // A run with no device gets the scripted backend too, so scriptedInput can be set while
  // PlaysScripted is false.
  if (PlaysScripted(options) || !devices.input) {
    auto scripted = std::make_unique<ScriptedInput>();
    // Taken before the move: ownership passes on, but the object stays at this address.
    services->scriptedInput = scripted.get();
    if (replay) scripted->touchScreen = replay->header().touchScreen;
    backend = std::move(scripted);
  } else {
    backend = std::move(devices.input);
  }
  // Between the device and the game, so whatever the game reads is what gets written.
  std::unique_ptr<RecordingWriter> recording;
  if (!options.recordFile.empty()) {
    // touchScreen keeps its default here; the writer is told the real value with each frame.
    RecordingHeader header{.build = BuildVersion(),
                           .content = ContentVersion(options.contentDirectory),
                           .seed = options.seed,
                           .scene = options.scene,
                           .autoplay = options.autoplay,
                           .screenSize = devices.screenSize};
    std::string error;
    recording = RecordingWriter::Open(options.recordFile, std::move(header), error);
    if (!recording) {
      err << "rotwalker: " << error << "\n";
      return nullptr;
    }
    // The recorder owns the wrapped backend but only refers to the writer, which has to outlive
    // its use.
    backend = std::make_unique<RecordingBackend>(std::move(backend), scene.time(), *recording);
  }
  services->input = &Input::Install(scene, std::move(backend), devices.screenSize);
  EventSystem::Install(scene);
  if (options.developer) scene.AddSystem<DeveloperTools>();
  std::string instrumentError;
  services->instruments =
      RunInstruments::Attach(options, scene, services->scriptedInput, out, instrumentError);
  if (!services->instruments) {
    err << "rotwalker: " << instrumentError << "\n";
    return nullptr;
  }
  // Moving the pointer leaves the writer where it is, so the recorder's reference still holds.
  // Null when the run is not recorded.
  services->instruments->Record(std::move(recording));
  services->loader = &scene.AddSystem<SceneLoader>(scene, game.content, game.buildList);
  return services;
}

int StartFirstScene(SceneLoader& loader, PreferenceStore& preferences, const Options& options,
                    std::ostream& err) {
  // A run starts from the first wave, whatever an earlier run in this process reached.
  GameManager::wave = 1;
  std::string first = options.scene;
  if (first.empty()) {
    const std::string* listed = loader.buildList().NameAt(0);
    if (!listed) {
      err << "rotwalker: the build list names no scene to start with\n";
      return 1;
    }
    // Only a scene named by --scene gets the set-up here. One taken from the build list skips it,
    // which relies on the list's first entry being the menu.
    first = *listed;
  } else if (first != GameManager::kMenuScene) {
    // The menu counts its build before it runs the set-up itself.
    std::vector<int> unlockedWeapons;
    // The list of weapons is dropped; what matters here is the set-up's effect on the preferences.
    RunFirstTimeSetup(preferences, unlockedWeapons);
  }
  if (auto failure = loader.LoadNow(first)) {
    err << "rotwalker: cannot load scene \"" << first << "\": " << failure->message << "\n";
    // Tells a bad name from bad content: a mistyped --scene gives kNoSuchScene and so 2, while a
    // scene that is found but fails to load for another reason gives 1.
    const bool badName = failure->kind == ContentError::Kind::kRefusedName ||
                         failure->kind == ContentError::Kind::kNoSuchScene;
    return badName ? 2 : 1;
  }
  return 0;
}

}  // namespace rw
