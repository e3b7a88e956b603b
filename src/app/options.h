#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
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
  std::filesystem::path dataDirectory;  ///< empty: the platform default
  bool listScenes = false;              ///< print the build list and stop
  std::string scene;                    ///< scene to load at start; empty: none
  std::filesystem::path contentDirectory = DefaultContentDirectory();
};

/// The outcome of reading the command line: options to run with, or an exit code with
/// the text to print (help on stdout, errors on stderr).
struct ParsedCommandLine {
  std::optional<Options> options;
  int exitCode = 0;
  std::string message;
};

ParsedCommandLine ParseCommandLine(const std::vector<std::string>& arguments);

/// `$XDG_DATA_HOME/rotwalker`, falling back to `~/.local/share/rotwalker`.
std::filesystem::path DefaultDataDirectory();

}  // namespace rw
