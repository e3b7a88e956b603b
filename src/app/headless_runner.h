#pragma once

#include <cstdint>
#include <memory>
#include <ostream>

#include "app/options.h"

namespace rw {

class PreferenceStore;
class Replay;
class Scene;
struct GameServices;
struct SceneServices;

/// A headless run, frame by frame: what `RunHeadless` steps through, and what tests play.
class HeadlessRun {
 public:
  /// Opens the services and loads the first scene. Null, with the message on `err` and
  /// the process exit code in `exitCode`, when that fails.
  /// A replay (--replay) runs with the recording's seed, scene and player.
  static std::unique_ptr<HeadlessRun> Start(const Options& options, std::ostream& out,
                                            std::ostream& err, int& exitCode);
  ~HeadlessRun();

  /// One frame at the fixed frame time, then the snapshots due after it.
  void StepFrame();
  /// The same for a frame of `seconds`, as a window's frames vary.
  void StepFrame(float seconds);
  /// Replaying (--replay): the recording's next frame; false after its last.
  bool StepRecordedFrame();
  bool replaying() const { return replay_ != nullptr; }
  /// The final snapshot and reports; returns the exit code.
  int Finish(double wallSeconds);

  Scene& scene() { return *scene_; }
  PreferenceStore& preferences();

 private:
  HeadlessRun(const Options& options, std::ostream& out, std::ostream& err);

  Options options_;
  std::ostream& out_;
  std::ostream& err_;
  std::unique_ptr<Replay> replay_;
  std::unique_ptr<GameServices> game_;
  std::unique_ptr<Scene> scene_;
  std::unique_ptr<SceneServices> services_;
};

/// Steps the game at the fixed frame time as fast as the machine allows and reports
/// what it ran. Returns the process exit code.
int RunHeadless(const Options& options, std::ostream& out, std::ostream& err);

}  // namespace rw
