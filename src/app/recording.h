#pragma once

// Recorded sessions (--record) and their exact replay (--replay); the format is in the
// README. A recording holds what a run cannot work out again by itself: the seed, the
// scene, whether the bot played, each frame's duration and every input event the game
// read that frame, as its Input received them from the backend. The bot's own touches are
// left out: replayed on the same frames, it makes them again.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "app/options.h"
#include "platform/input.h"

namespace rw {

class ScriptedInput;
struct Time;

/// What a run starts from; the first lines of a recording.
struct RecordingHeader {
  std::string build;    ///< BuildVersion() of the program that recorded
  std::string content;  ///< ContentVersion() of the content it played
  std::uint64_t seed = 1;
  std::string scene;  ///< as --scene gave it; empty: the build list's first scene
  bool autoplay = false;
  bool touchScreen = true;
  Vector2 screenSize = Input::kDefaultScreenSize;
};

/// One frame, or a run of frames alike that read no input.
struct RecordedFrame {
  float seconds = 0;  ///< the frame's real duration, as the scene stepped it
  std::int64_t repeat = 1;
  std::vector<InputEvent> events;  ///< only when `repeat` is 1
};

struct Recording {
  RecordingHeader header;
  std::vector<RecordedFrame> frames;
};

/// This program's GNU build id in hex: the same exactly when the linked code is the same.
/// "unknown" when the program was linked without one.
std::string BuildVersion();
/// A hash of every file under `directory` (names and bytes), in hex.
std::string ContentVersion(const std::filesystem::path& directory);

/// A finger as the recording's moves left it: where it is and the change of each
/// coordinate's bit pattern its last move made (0 after a touch down, up or cancel).
struct RecordingFinger {
  Vector2 at;
  std::int64_t stepX = 0, stepY = 0;
};

/// Writes a recording line by line as frames are polled; the end line goes out at Finish.
class RecordingWriter {
 public:
  /// Null, with `error` set, when `file` cannot be created.
  static std::unique_ptr<RecordingWriter> Open(const std::filesystem::path& file,
                                               RecordingHeader header, std::string& error);

  /// The frame `time` is stepping read `events`.
  void Frame(const Time& time, std::span<const InputEvent> events, bool touchScreen);
  /// Writes the end line and closes the file; false, with `error` set, when writing failed.
  bool Finish(std::string& error);

 private:
  RecordingWriter() = default;
  void WriteHeader(bool touchScreen);
  /// Starts line_ with the duration of its frame, as a change from the line before's.
  void AppendDuration(float seconds);
  void FlushQuietFrames();

  std::filesystem::path path_;
  std::ofstream file_;
  RecordingHeader header_;
  bool headerWritten_ = false;
  std::int64_t frames_ = 0;
  float quietSeconds_ = 0;  // a run of frames without input, all of this duration
  std::int64_t quietFrames_ = 0;
  std::optional<float> lastSeconds_;        // of the last line written
  std::map<int, RecordingFinger> fingers_;  // each finger as the lines written left it
  std::string line_;  // kept, so a frame's line allocates nothing once it has grown
};

/// Hands the wrapped backend's events on and records them with each frame's duration.
class RecordingBackend final : public InputBackend {
 public:
  RecordingBackend(std::unique_ptr<InputBackend> inner, const Time& time, RecordingWriter& writer);

  void Drain(double realTime, std::vector<InputEvent>& out) override;
  void ApplyCursor(CursorLockMode lockMode, bool visible) override;
  bool HasTouchScreen() const override;

 private:
  std::unique_ptr<InputBackend> inner_;
  const Time& time_;
  RecordingWriter& writer_;
};

/// The recording in `file`, or the message naming the file and the line at fault.
std::variant<Recording, std::string> ReadRecording(const std::filesystem::path& file);
/// The same for recording text; `label` names it in messages.
std::variant<Recording, std::string> ParseRecording(const std::string& text,
                                                    const std::string& label);

/// Plays a recording back frame by frame through the scripted backend.
class Replay {
 public:
  /// Reads options.replayFile and checks it was made by this build on this content. Null,
  /// with the message in `error`, when it cannot be replayed.
  static std::unique_ptr<Replay> Open(const Options& options, std::string& error);

  /// The options of the recorded run: its seed, scene and player.
  Options RecordedOptions(Options options) const;
  const RecordingHeader& header() const { return recording_.header; }

  /// The screen the run plays on, when it is not the recorded one: the HUD lays out for
  /// it, so recorded positions are carried over to it in proportion, and the recording's
  /// own screen changes only move what they are carried from.
  void PlayOn(Vector2 screenSize) { playedScreen_ = screenSize; }
  /// The recorded screen and the one played on differ.
  bool Rescaled() const;

  /// Queues the next frame's events on `input` and gives its duration; false after the
  /// last frame.
  bool NextFrame(ScriptedInput& input, float& seconds);

 private:
  explicit Replay(Recording recording)
      : recording_(std::move(recording)), recordedScreen_(recording_.header.screenSize) {}

  Recording recording_;
  Vector2 recordedScreen_;  // as the recording's last screen change left it
  std::optional<Vector2> playedScreen_;
  std::size_t next_ = 0;
  std::int64_t repeated_ = 0;  // frames of recording_.frames[next_] played
};

}  // namespace rw
