/*
 * Plays the game without a window, either for a counted number of frames or from a recording.
 * Start opens the replay, the game services, the scene and its devices in that order, and hands
 * back a run only when the first scene has started. Each frame then steps the scene and lets the
 * instruments look at the result. Finish prints the totals and returns the exit code the
 * instruments give.
 */
#include "app/headless_runner.h"

#include <chrono>
#include <cmath>
#include <iomanip>

#include "app/game_services.h"
#include "app/recording.h"
#include "app/scene_services.h"
#include "platform/input.h"
#include "platform/rendering.h"
#include "platform/scene.h"
#include "platform/scene_loading.h"

namespace rw {
namespace {

constexpr double kDefaultSeconds = 10;

// An explicit frame count wins. Otherwise the seconds are divided by the frame time and rounded to
// the nearest whole frame: the default 10 s at 0.02 s per frame gives 500. The result is at least
// one frame.
std::int64_t FramesToRun(const Options& options) {
  if (options.frames) return *options.frames;
  double seconds = options.seconds.value_or(kDefaultSeconds);
  return std::max<std::int64_t>(1, std::llround(seconds / options.frameTime));
}

}  // namespace

HeadlessRun::HeadlessRun(const Options& options, std::ostream& out, std::ostream& err)
    : options_(options), out_(out), err_(err) {}

// Defined here because the header only declares the types behind the unique_ptr members, and
// deleting them needs their full definitions. Members go in reverse order, so the scene services
// are destroyed before the scene, game and replay they were set up with.
HeadlessRun::~HeadlessRun() = default;

std::unique_ptr<HeadlessRun> HeadlessRun::Start(const Options& asked, std::ostream& out,
                                                std::ostream& err, int& exitCode) {
  std::unique_ptr<Replay> replay;
  if (!asked.replayFile.empty()) {
    std::string error;
    replay = Replay::Open(asked, error);
    if (!replay) {
      err << "rotwalker: " << error << "\n";
      exitCode = 2;
      return nullptr;
    }
  }
  // A recording can replace what was asked for, so everything below reads `options` and no longer
  // `asked`.
  const Options options = replay ? replay->RecordedOptions(asked) : asked;
  // The constructor is private, which rules out std::make_unique here.
  std::unique_ptr<HeadlessRun> run(new HeadlessRun(options, out, err));
  run->replay_ = std::move(replay);
  run->game_ = GameServices::Open(options, err);
  if (!run->game_) {
    exitCode = 1;
    return nullptr;
  }
  run->scene_ = std::make_unique<Scene>(options.seed);
  // A phone without a player and without a picture: nothing reads what a headless frame
  // would draw; the UI and the game run all the same, on the scripted backend's screen.
  SceneDevices devices;
  devices.renderBackend = std::make_unique<NullBackend>(FrameDetail::kNone);
  // A replay plays on its recorded screen unless --size names another.
  if (options.sizeGiven) {
    devices.screenSize = {float(options.windowWidth), float(options.windowHeight)};
    if (run->replay_) run->replay_->PlayOn(devices.screenSize);
  } else if (run->replay_) {
    devices.screenSize = run->replay_->header().screenSize;
  }
  run->services_ = SetUpSceneServices(*run->scene_, std::move(devices), *run->game_, options, out,
                                      err, run->replay_.get());
  if (!run->services_) {
    exitCode = 2;
    return nullptr;
  }
  // Sets `exitCode` on success too, to 0. On failure the local `run` is dropped, and everything
  // opened so far goes with it.
  exitCode = StartFirstScene(*run->services_->loader, run->game_->preferences, options, err);
  if (exitCode != 0) return nullptr;
  return run;
}

PreferenceStore& HeadlessRun::preferences() {
  return game_->preferences;
}

void HeadlessRun::StepFrame() {
  StepFrame(static_cast<float>(options_.frameTime));
}

// Valid only while `replaying()` is true, as `replay_` is used without a test. NextFrame has to
// come before the step: it is given the scripted input and fills in how long this frame lasts.
bool HeadlessRun::StepRecordedFrame() {
  float seconds = 0;
  if (!replay_->NextFrame(*services_->scriptedInput, seconds)) return false;
  StepFrame(seconds);
  return true;
}

// The instruments come last so that a snapshot shows the state after the whole frame has been
// stepped.
void HeadlessRun::StepFrame(float seconds) {
  scene_->Step(seconds);
  if (services_->input->GetKeyDown(Key::F12)) {
    out_ << "screenshot: none at frame " << scene_->time().frameCount
         << ", a headless run draws no picture\n";
  }
  services_->instruments->AfterFrame(*scene_, game_->preferences);
}

int HeadlessRun::Finish(double wallSeconds) {
  const PreferenceStore& store = game_->preferences;
  const SceneLoader& loader = *services_->loader;
  // Game time is printed with three decimals but the frame time with six: a frame time of 0.0001 s
  // would read as 0.000 with three.
  out_ << std::fixed << "headless: " << scene_->time().frameCount << " frames, "
       << std::setprecision(3) << scene_->time().time << " s of game time at "
       << std::setprecision(6) << options_.frameTime << " s per frame, seed " << options_.seed
       << ", " << scene_->objectCount() << " objects, " << std::setprecision(3) << wallSeconds
       << " s wall\n"
       << "preferences: "
       << (store.persistent() ? store.file().string() : std::string("in memory only")) << "\n";
  if (!loader.activeSceneName().empty()) {
    out_ << "scene: " << loader.activeSceneName() << " (build index "
         << loader.activeSceneBuildIndex() << ")\n";
  }
  return services_->instruments->Finish(*scene_, game_->preferences, wallSeconds, out_, err_);
}

int RunHeadless(const Options& options, std::ostream& out, std::ostream& err) {
  int exitCode = 0;
  std::unique_ptr<HeadlessRun> run = HeadlessRun::Start(options, out, err, exitCode);
  if (!run) return exitCode;
  // The clock starts after Start has returned, so loading is not part of the reported wall time.
  const auto started = std::chrono::steady_clock::now();
  if (run->replaying()) {
    while (run->StepRecordedFrame()) {
    }
  } else {
    const std::int64_t frames = FramesToRun(options);
    for (std::int64_t i = 0; i < frames; ++i) run->StepFrame();
  }
  const std::chrono::duration<double> wall = std::chrono::steady_clock::now() - started;
  return run->Finish(wall.count());
}

}  // namespace rw
