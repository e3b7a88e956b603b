/*
 * Drives a headless run of the Yard from an input script and reads it back as JSON. The
 * constructor writes the script to a temporary directory and starts the run; PlayUntil advances
 * it, and See turns the present state into one snapshot. The free functions look up UI elements
 * and texts in such a snapshot.
 */
#include "maps/yard_play.h"

#include <gtest/gtest.h>

#include <fstream>

#include "app/dump.h"
#include "platform/scene.h"
#include "player/player.h"

namespace rw::testing {

YardPlay::YardPlay(std::string_view script, std::uint64_t seed) {
  const std::filesystem::path scriptFile = directory_.path() / "script.json";
  // The temporary stream closes at the end of this statement, so the script is fully written
  // before the run starts.
  std::ofstream(scriptFile) << script;
  Options options;
  options.headless = true;
  options.scene = "Yard";
  options.seed = seed;
  options.dataDirectory = directory_.path() / "data";
  options.inputScript = scriptFile;
  int exitCode = 0;
  run_ = HeadlessRun::Start(options, out_, err_, exitCode);
  EXPECT_TRUE(run_) << "exit code " << exitCode << ": " << output();
}

YardPlay::~YardPlay() = default;

void YardPlay::PlayUntil(double seconds) {
  // A run that failed to start was already reported by the constructor.
  if (!run_) return;
  // Half a frame of slack: the frame that reaches the time is played, not the one after.
  while (run_->scene().time().unscaledTime + 0.5 / 60 < seconds) run_->StepFrame();
}

Json YardPlay::See() {
  if (!run_) return Json::object();
  // A new dump for each call, so its first snapshot is the present one.
  RunDump dump;
  dump.Capture(run_->scene(), run_->preferences());
  return Json::parse(dump.Text())["snapshots"][0];
}

Player& YardPlay::player() {
  // Needs a started run; unlike PlayUntil and See, this does not check for one.
  SceneObject* object = run_->scene().FindWithTag("Player");
  Player* player = object ? object->GetComponent<Player>() : nullptr;
  if (!player) throw std::logic_error("the Yard has no player");
  return *player;
}

void YardPlay::Strike(int damage) {
  player().TakeDamage(damage);
}

// The result points into `snapshot` and is valid only as long as that object lives unchanged.
const Json* ShownElement(const Json& snapshot, std::string_view path) {
  if (!snapshot.contains("ui")) return nullptr;
  for (const Json& element : snapshot["ui"]) {
    if (element["path"] == path) return &element;
  }
  return nullptr;
}

bool Shown(const Json& snapshot, std::string_view path) {
  return ShownElement(snapshot, path) != nullptr;
}

std::string ShownText(const Json& snapshot, std::string_view path) {
  if (!snapshot.contains("texts")) return "";
  for (const Json& text : snapshot["texts"]) {
    if (text["path"] == path) return text["text"];
  }
  // An absent text and a shown but empty one both give an empty string.
  return "";
}

}  // namespace rw::testing
