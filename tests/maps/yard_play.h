#pragma once

// A play of the shipped Yard as a player would make it: the headless runner's own run
// with an input script, seen through the run's snapshots (--dump) at chosen moments.

#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <string_view>

#include "app/headless_runner.h"
#include "support/temp_directory.h"

namespace rw {

class Player;

namespace testing {

using Json = nlohmann::json;

class YardPlay {
 public:
  /// `script` is the text of an input script; `seed` the run's random seed.
  explicit YardPlay(std::string_view script, std::uint64_t seed = 3);
  ~YardPlay();

  /// Plays frames until `seconds` of real (unscaled) time have passed since the start.
  void PlayUntil(double seconds);
  /// What the run's dump shows now: one snapshot.
  Json See();
  /// The player of the scene now (a restart brings a new one).
  Player& player();
  /// Ends a life as a zombie's blow would: the player takes `damage`.
  void Strike(int damage);
  std::string output() const { return out_.str() + err_.str(); }

 private:
  TempDirectory directory_;
  std::ostringstream out_, err_;
  std::unique_ptr<HeadlessRun> run_;
};

/// The shown UI element at `path` in a snapshot, or null.
const Json* ShownElement(const Json& snapshot, std::string_view path);
bool Shown(const Json& snapshot, std::string_view path);
/// The shown text at `path`, or empty.
std::string ShownText(const Json& snapshot, std::string_view path);

}  // namespace testing
}  // namespace rw
