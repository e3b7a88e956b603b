#pragma once

// Snapshots of a run for bug reports and black-box tests, written as JSON (format in the
// README): the active scene, the visible UI texts and elements, the player's vitals and
// loadout, the wave manager's counters and the preference store.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace rw {

class PreferenceStore;
class Scene;

class RunDump {
 public:
  /// Takes a snapshot of the scene as it is now, labelled with its frame number.
  void Capture(Scene& scene, const PreferenceStore& preferences);
  /// Writes every snapshot taken, oldest first. False with `error` set when the file
  /// cannot be written.
  bool Write(const std::filesystem::path& file, std::string& error) const;
  /// The snapshots as JSON text.
  std::string Text() const;

 private:
  std::vector<std::string> snapshots_;  // JSON objects
};

}  // namespace rw
