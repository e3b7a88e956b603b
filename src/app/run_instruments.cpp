/*
 * Puts scripted play into the scene, takes snapshots on the requested frames and turns the run's
 * end into an exit code. Attach copies the options, and the later calls decide from that copy.
 * Finish belongs after the last frame, since it closes the recording and writes the dump.
 */
#include "app/run_instruments.h"

#include <algorithm>
#include <variant>

#include "app/autoplay.h"
#include "app/input_script.h"
#include "app/recording.h"
#include "platform/preferences.h"
#include "platform/scene.h"

namespace rw {

std::unique_ptr<RunInstruments> RunInstruments::Attach(const Options& options, Scene& scene,
                                                       ScriptedInput* input, std::ostream& out,
                                                       std::string& error) {
  std::unique_ptr<RunInstruments> instruments(new RunInstruments());
  instruments->options_ = options;
  // Without a scripted backend neither the script nor the bot is attached, even if the options ask
  // for one.
  if (input && !options.inputScript.empty()) {
    auto script = ReadInputScript(options.inputScript);
    if (auto* message = std::get_if<std::string>(&script)) {
      error = *message;
      return nullptr;
    }
    scene.AddSystem<InputScriptPlayer>(scene, *input, std::move(std::get<InputScript>(script)));
  }
  // A replayed bot plays again: its recording holds only the frame times it played on.
  if (input && options.autoplay) {
    instruments->autoplay_ = &scene.AddSystem<Autoplay>(scene, *input, options.seed, out);
  }
  return instruments;
}

// Defined here, where RecordingWriter is complete: the header only declares it, and unique_ptr
// needs the full type to delete it.
RunInstruments::~RunInstruments() = default;

void RunInstruments::Record(std::unique_ptr<RecordingWriter> recording) {
  recording_ = std::move(recording);
}

void RunInstruments::AfterFrame(Scene& scene, const PreferenceStore& preferences) {
  if (options_.dumpFile.empty()) return;
  const auto& frames = options_.dumpFrames;
  // A frame listed twice is still captured once: for 10, 10 and 20, frame 10 gives one capture.
  if (std::find(frames.begin(), frames.end(), scene.time().frameCount) != frames.end()) {
    dump_.Capture(scene, preferences);
  }
}

int RunInstruments::Finish(Scene& scene, const PreferenceStore& preferences, double wallSeconds,
                           std::ostream& out, std::ostream& err) {
  if (autoplay_) autoplay_->PrintSummary(wallSeconds);
  if (recording_) {
    std::string error;
    // A recording that cannot be closed ends here with 1, so the dump file is not written either.
    if (!recording_->Finish(error)) {
      err << "rotwalker: " << error << "\n";
      return 1;
    }
  }
  if (options_.dumpFile.empty()) return 0;
  dump_.Capture(scene, preferences);
  std::string error;
  if (!dump_.Write(options_.dumpFile, error)) {
    err << "rotwalker: " << error << "\n";
    return 1;
  }
  out << "dump: " << options_.dumpFile.string() << "\n";
  return 0;
}

}  // namespace rw
