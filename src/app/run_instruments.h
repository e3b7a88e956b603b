#pragma once

// What a run does besides playing: the input script or the autoplay bot at the controls,
// and the snapshots for --dump. Both runners attach it the same way.

#include <memory>
#include <optional>
#include <ostream>
#include <string>

#include "app/dump.h"
#include "app/options.h"
#include "platform/input/scripted_input.h"

namespace rw {

class Autoplay;
class RecordingWriter;
class PreferenceStore;
class Scene;
class ScriptedInput;

class RunInstruments {
 public:
  /// Puts the script or the bot on `input`. Null with `error` set when the input script
  /// cannot be read.
  static std::unique_ptr<RunInstruments> Attach(const Options& options, Scene& scene,
                                                ScriptedInput* input, std::ostream& out,
                                                std::string& error);
  ~RunInstruments();

  /// Writes the recording's end at Finish.
  void Record(std::unique_ptr<RecordingWriter> recording);

  /// After each frame: the snapshots asked for at this frame.
  void AfterFrame(Scene& scene, const PreferenceStore& preferences);
  /// At the end: the final snapshot, the file and the bot's summary. Returns the exit code.
  int Finish(Scene& scene, const PreferenceStore& preferences, double wallSeconds,
             std::ostream& out, std::ostream& err);

 private:
  RunInstruments() = default;

  Options options_;
  Autoplay* autoplay_ = nullptr;  // a system of the scene
  std::unique_ptr<RecordingWriter> recording_;
  RunDump dump_;
};

}  // namespace rw
