#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/content.h"

namespace rw {

/// What the command line asked for.
struct Options {
  bool headless = false;
  std::optional<double> seconds;       ///< game seconds to run, > 0
  std::optional<std::int64_t> frames;  ///< frames to run, > 0
  std::uint64_t seed = 1;
  double frameTime = 1.0 / 60.0;        ///< seconds per headless frame, > 0
  std::filesystem::path dataDirectory;  ///< empty: DefaultDataDirectory()
  bool listScenes = false;              ///< print the build list and stop
  bool checkContent = false;            ///< report every content problem and stop
  std::string scene;                    ///< scene to load at start; empty: none
  std::filesystem::path contentDirectory = DefaultContentDirectory();
  bool fullscreen = false;  ///< windowed unless asked
  /// Developer keys (J wipes all stored progress); never on in a normal run.
  bool developer = false;
  int windowWidth = 1280;  ///< pixels, > 0
  int windowHeight = 720;  ///< pixels, > 0
  /// --size was given: a headless run plays on a screen of that size too (1920x1080 without).
  bool sizeGiven = false;
  /// A bot plays through the scripted touch controls.
  bool autoplay = false;
  std::filesystem::path inputScript;  ///< timed input to play; empty: none
  std::filesystem::path dumpFile;     ///< where to write the run's snapshots; empty: none
  /// Frames (>= 1) after which a snapshot is taken, besides the one at the end.
  std::vector<std::int64_t> dumpFrames;
  std::filesystem::path recordFile;  ///< where to record the run for --replay; empty: none
  std::filesystem::path replayFile;  ///< a recording to play back; empty: none
  /// Game seconds (> 0) at which a windowed run saves a screenshot.
  std::vector<double> screenshotTimes;
};

/// The outcome of reading the command line: options to run with, or an exit code with
/// the text to print (help on stdout, errors on stderr).
struct ParsedCommandLine {
  std::optional<Options> options;
  int exitCode = 0;
  std::string message;
};

/// "1280x720" as (1280, 720); null unless both are whole numbers from 1 to 16384.
std::optional<std::pair<int, int>> ParseWindowSize(std::string_view text);

ParsedCommandLine ParseCommandLine(const std::vector<std::string>& arguments);

/// `$XDG_DATA_HOME/rotwalker`, falling back to `$HOME/.local/share/rotwalker`; a variable
/// that is unset or not an absolute path is ignored. Null when neither is usable.
std::optional<std::filesystem::path> DefaultDataDirectory();
/// What a run without a data directory says before it stops.
std::string NoDataDirectoryMessage();

}  // namespace rw
