/*
 * Turns the command-line arguments into checked Options, or into a message with an exit code.
 * ParseCommandLine describes each flag to CLI11, with validators that test a value's text, lets
 * the library parse, and then applies the rules that span several flags. The options are put into
 * the result only at the very end, so each early return leaves them empty, and that is how main
 * tells a refusal or a help request from a run. The place for the player's data is chosen
 * separately, from the environment, when no directory was given.
 */
#include "app/options.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <sstream>
#include <tuple>

namespace rw {
namespace {

// A game second longer than a run could ever last, and the frame times the engine can step:
// a frame's game time is kept in single precision and capped at 0.1 s.
constexpr double kLongestSeconds = 1e9;
constexpr double kShortestFrameTime = 1e-4;
constexpr double kLongestFrameTime = 0.1;

/// A plain decimal number ("0.5", "2e3"); null for anything else, infinities, NaN and
/// numbers beyond double range included.
std::optional<double> ParseNumber(std::string_view text) {
  double value = 0;
  // from_chars stops at the first character that does not fit, so the test of `end` is what
  // refuses "5s". It also reads "inf" and "nan" as numbers, which is why the value must be tested
  // for being finite.
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) {
    return std::nullopt;
  }
  return value;
}

/// Decimal digits only, at most `largest`; no sign, no wrapping, no saturation.
std::optional<std::uint64_t> ParseWholeNumber(std::string_view text, std::uint64_t largest) {
  std::uint64_t value = 0;
  // The test for empty text has to come first, as the next ones read its first character.
  if (text.empty() || text[0] < '0' || text[0] > '9') return std::nullopt;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // A number beyond 64 bits is reported through `error` and does not wrap; `largest` then applies
  // the caller's own limit.
  if (error != std::errc() || end != text.data() + text.size() || value > largest) {
    return std::nullopt;
  }
  return value;
}

// Uses the stream's default of six significant digits, so in messages 0.0001 stays 0.0001 and the
// limit of 1e9 reads 1e+09.
std::string Decimal(double value) {
  std::ostringstream text;
  text << value;
  return text.str();
}

// The library takes an empty result as acceptance and any other text as the reason for refusal.
// `smallestIncluded` lets --seconds refuse 0 while --frame-time accepts its smallest value. The
// lambda copies what it uses, because the validator is called after this function has returned.
CLI::Validator Seconds(double smallest, double largest, bool smallestIncluded) {
  const std::string expected = "a number of seconds " +
                               std::string(smallestIncluded ? "from " : "above ") +
                               Decimal(smallest) + " to " + Decimal(largest);
  return CLI::Validator(
      [=](std::string& text) {
        const std::optional<double> value = ParseNumber(text);
        const bool fits = value && (smallestIncluded ? *value >= smallest : *value > smallest) &&
                          *value <= largest;
        return fits ? std::string() : "expected " + expected + ", not \"" + text + "\"";
      },
      "SECONDS");
}

// The upper limit is enforced inside ParseWholeNumber, so only the lower one is left to test here.
CLI::Validator WholeNumber(std::uint64_t smallest, std::uint64_t largest) {
  const std::string expected =
      "a whole number from " + std::to_string(smallest) + " to " + std::to_string(largest);
  return CLI::Validator(
      [=](std::string& text) {
        const std::optional<std::uint64_t> value = ParseWholeNumber(text, largest);
        return value && *value >= smallest ? std::string()
                                           : "expected " + expected + ", not \"" + text + "\"";
      },
      "N");
}

const CLI::Validator kNotEmpty(
    [](std::string& text) { return text.empty() ? std::string("must not be empty") : ""; }, "");

}  // namespace

// Splits at the first 'x' and needs each side to be used up by its number. "1280x720" gives 1280
// and 720; "1280x720x2" stops at the second 'x' and is refused, as are "x720", a zero side and a
// side above 16384.
std::optional<std::pair<int, int>> ParseWindowSize(std::string_view text) {
  constexpr int kLargest = 16384;
  std::size_t x = text.find('x');
  if (x == std::string_view::npos) return std::nullopt;
  int width = 0, height = 0;
  auto [widthEnd, widthError] = std::from_chars(text.data(), text.data() + x, width);
  auto [heightEnd, heightError] =
      std::from_chars(text.data() + x + 1, text.data() + text.size(), height);
  if (widthError != std::errc() || heightError != std::errc() || widthEnd != text.data() + x ||
      heightEnd != text.data() + text.size() || width <= 0 || height <= 0 || width > kLargest ||
      height > kLargest) {
    return std::nullopt;
  }
  return std::pair{width, height};
}

ParsedCommandLine ParseCommandLine(const std::vector<std::string>& arguments) {
  Options options;
  CLI::App app{"Rotwalker: a first-person zombie survival shooter.", "rotwalker"};
  app.add_flag("--headless", options.headless,
               "Run without a window or sound, at a fixed frame time, without sleeping");
  // RunHeadless counts its frames in a signed 64-bit number, so a larger count is refused here.
  constexpr auto kMostFrames = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
  auto* seconds = app.add_option("--seconds", options.seconds,
                                 "Game seconds to run; a window closes after them")
                      ->check(Seconds(0, kLongestSeconds, false));
  auto* frames = app.add_option("--frames", options.frames, "Frames to run headless")
                     ->check(WholeNumber(1, kMostFrames));
  // Both flags set the length of a run, so the library refuses them together.
  seconds->excludes(frames);
  app.add_option("--seed", options.seed, "Seed of the random generator")
      ->check(WholeNumber(0, std::numeric_limits<std::uint64_t>::max()))
      ->capture_default_str();
  app.add_option("--frame-time", options.frameTime, "Seconds per headless frame")
      ->check(Seconds(kShortestFrameTime, kLongestFrameTime, true))
      ->capture_default_str();
  app.add_option("--data-dir", options.dataDirectory,
                 "Where the player's progress and settings are kept")
      ->check(kNotEmpty);
  app.add_flag("--list-scenes", options.listScenes,
               "Print the scenes of the build list with their build indices");
  app.add_flag("--check-content", options.checkContent,
               "Report every problem in the scenes and templates, one a line, and stop");
  app.add_option("--content", options.contentDirectory,
                 "The content directory to read (default: the game's own)")
      ->check(CLI::ExistingDirectory);
  app.add_flag("--dev", options.developer,
               "Developer keys: holding J in a level deletes all stored progress");
  app.add_option("--scene", options.scene, "Scene to load at start, by name (see --list-scenes)")
      ->check(kNotEmpty);
  // Nothing reads this value later: a window is the default anyway. The flag exists to be accepted
  // and to clash with --fullscreen.
  bool windowedFlag = false;
  auto* windowed = app.add_flag("--windowed", windowedFlag, "Play in a window (the default)");
  auto* fullscreen =
      app.add_flag("--fullscreen", options.fullscreen, "Play full screen at the desktop's size");
  windowed->excludes(fullscreen);
  // Kept as text while parsing and turned into two numbers further down; still empty there means
  // that --size was not given.
  std::string size;
  app.add_option("--size", size, "Window size in pixels, as WIDTHxHEIGHT (default 1280x720)")
      ->check(CLI::Validator(
          [](std::string& text) {
            return ParseWindowSize(text) ? std::string()
                                         : "expected WIDTHxHEIGHT, such as 1280x720";
          },
          "WIDTHxHEIGHT"));

  app.add_flag("--autoplay", options.autoplay,
               "A bot plays the scene through the touch controls and reports each wave");
  app.add_option("--input-script", options.inputScript,
                 "Play timed touches, keys and UI presses from a JSON file (see README)")
      ->check(CLI::ExistingFile);
  app.add_option("--record", options.recordFile,
                 "Record the run's frame times and input to replay it exactly (see README)")
      ->check(kNotEmpty);
  app.add_option("--replay", options.replayFile,
                 "Play a recording back with its frame times, seed and scene")
      ->check(CLI::ExistingFile);
  auto* dump = app.add_option("--dump", options.dumpFile,
                              "Write the UI texts, player, waves and store as JSON at the end")
                   ->check(kNotEmpty);
  app.add_option("--dump-frame", options.dumpFrames,
                 "Also take a snapshot for --dump after this frame (repeatable)")
      ->check(WholeNumber(1, kMostFrames))
      ->needs(dump);
  app.add_option("--screenshot-at", options.screenshotTimes,
                 "Save a screenshot at this many game seconds (repeatable; windowed)")
      ->check(Seconds(0, kLongestSeconds, false));

  // CLI11's parse for a vector takes the arguments from its back, so they have to be handed over
  // in reverse.
  std::vector<std::string> reversed(arguments.rbegin(), arguments.rend());
  ParsedCommandLine result;
  try {
    app.parse(reversed);
  } catch (const CLI::CallForHelp&) {
    // CallForHelp is itself a kind of ParseError, so its handler must stay ahead of the general
    // one, or asking for help would end as an error with code 2.
    result.message = app.help();
    return result;
  } catch (const CLI::ParseError& error) {
    result.exitCode = 2;
    result.message =
        std::string("rotwalker: ") + error.what() + "\nRun 'rotwalker --help' for the flags.";
    return result;
  }
  // Rules between flags wait until parsing is done, since flags may come in any order.
  if (options.frames && !options.headless) {
    result.exitCode = 2;
    result.message = "rotwalker: --frames applies to --headless runs only.";
    return result;
  }
  // Uses the same rounding as FramesToRun: 0.004 s at 0.01 s per frame is 0.4 frames, rounds to 0
  // and is refused, while 0.006 s rounds to 1 and passes.
  if (options.headless && options.seconds &&
      std::llround(*options.seconds / options.frameTime) < 1) {
    result.exitCode = 2;
    result.message = "rotwalker: --seconds " + Decimal(*options.seconds) +
                     " is less than one headless frame of " + Decimal(options.frameTime) +
                     " s (--frame-time).";
    return result;
  }
  if (!options.screenshotTimes.empty() && options.headless) {
    result.exitCode = 2;
    result.message = "rotwalker: --screenshot-at needs a window; leave out --headless.";
    return result;
  }
  if (options.autoplay && !options.inputScript.empty()) {
    result.exitCode = 2;
    result.message = "rotwalker: --autoplay and --input-script both drive the controls; pick one.";
    return result;
  }
  if (!options.replayFile.empty()) {
    // Counts how often a flag was given instead of looking at its value, so a --seed that repeats
    // the default is refused too. With several such flags the message names the first in this
    // list, not the first typed.
    for (const char* flag : {"--autoplay", "--input-script", "--scene", "--seed", "--frames",
                             "--seconds", "--frame-time", "--record"}) {
      if (app.count(flag) == 0) continue;
      result.exitCode = 2;
      result.message =
          std::string("rotwalker: --replay plays the recorded run as it was; leave out ") + flag +
          ".";
      return result;
    }
  }
  // The flag can be repeated in any order; sorting puts the earliest time at the front.
  std::sort(options.screenshotTimes.begin(), options.screenshotTimes.end());
  if (!size.empty()) {
    // The dereference relies on the validator of --size, which has already accepted this same text
    // with the same function.
    std::tie(options.windowWidth, options.windowHeight) = *ParseWindowSize(size);
    options.sizeGiven = true;
  }
  result.options = options;
  return result;
}

// XDG_DATA_HOME is tried first, then HOME: with only HOME set to /home/player the result is
// /home/player/.local/share/rotwalker. Null means that neither is usable; GameServices::Open then
// prints the message below and opens nothing.
std::optional<std::filesystem::path> DefaultDataDirectory() {
  // A relative path in these variables is invalid and ignored, as the XDG rules say: it
  // would put the store wherever the game happens to be started.
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg && std::filesystem::path(xdg).is_absolute()) {
    return std::filesystem::path(xdg) / "rotwalker";
  }
  const char* home = std::getenv("HOME");
  if (home && std::filesystem::path(home).is_absolute()) {
    return std::filesystem::path(home) / ".local" / "share" / "rotwalker";
  }
  return std::nullopt;
}

// Names the same two variables that DefaultDataDirectory tries, so a change to one has to be made
// in the other.
std::string NoDataDirectoryMessage() {
  return "rotwalker: neither XDG_DATA_HOME nor HOME is an absolute path, so there is no place "
         "for progress and settings; pass --data-dir DIR.";
}

}  // namespace rw
