#pragma once

// The preference store: integer, float and text values under case-sensitive text keys, kept
// across launches in `<data directory>/preferences.db` (SQLite, WAL journal, every write
// synced to disk before it returns).
//
// Each key holds one value of one type; writing a key with another type replaces the value
// and its type. Reading a key whose value has another type than the read asks for returns
// the read's default, exactly as an absent key does: a text is never parsed as a number and
// an integer is never widened to a float, so a value of the wrong type is not mistaken for a
// real setting. The stored value stays as it is.
//
// Failures never stop the game: a damaged file is moved aside and the store starts empty, a
// data directory that cannot be used gives a store in memory, and a write that fails leaves
// the previous value. Each of these writes an error line through platform/log.h.

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/scene/scene_system.h"

namespace rw {

class Scene;

/// Used from the main thread only, like the rest of the game.
class PreferenceStore {
 public:
  static constexpr std::string_view kFileName = "preferences.db";

  /// Opens or creates `<dataDirectory>/preferences.db`, creating the directory if needed.
  /// A file that is not a database, has damaged pages or holds other tables is renamed to
  /// `preferences.db.damaged-<UTC time>` (with its journal files) and a new, empty store
  /// takes its place. When the directory or the file cannot be written, the store lives in
  /// memory only for this run, starting from the values in the file when it can be read.
  static PreferenceStore Open(const std::filesystem::path& dataDirectory);
  /// A store that lives in memory and ends with the object; for tests.
  static PreferenceStore InMemory();
  /// The store lent to the scene, or null when none was (tools, tests without a store).
  static PreferenceStore* Of(const Scene& scene);

  PreferenceStore(PreferenceStore&&) noexcept;
  PreferenceStore& operator=(PreferenceStore&&) noexcept;
  ~PreferenceStore();

  int GetInt(std::string_view key, int defaultValue = 0) const;
  void SetInt(std::string_view key, int value);
  float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
  /// NaN cannot be stored: the write fails with an error line and the old value stays.
  void SetFloat(std::string_view key, float value);
  std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
  void SetString(std::string_view key, std::string_view value);

  bool HasKey(std::string_view key) const;
  void DeleteKey(std::string_view key);
  void DeleteAll();

  /// Runs `writes` (calls on this store) as one transaction: after a crash or a kill either
  /// all of them are on disk or none is. They become durable when this returns; an exception
  /// leaving `writes` undoes them. A call made while another one runs joins the outer one.
  void WriteTogether(const std::function<void()>& writes);

  /// False when the store lives in memory, by request or because the file could not be used.
  bool persistent() const { return !file_.empty(); }
  /// The database file; empty for a store in memory.
  const std::filesystem::path& file() const { return file_; }

 private:
  struct Connection;

  PreferenceStore(std::unique_ptr<Connection> connection, std::filesystem::path file);
  /// The store for a run whose file cannot be used: in memory, holding a copy of the file's
  /// values when `fileIsSound` and they can be read. Logs which one it is and why.
  static PreferenceStore InMemoryInstead(const std::filesystem::path& file,
                                         const std::string& reason, bool fileIsSound);

  std::unique_ptr<Connection> connection_;
  std::filesystem::path file_;
};

/// Lends the run's store to a scene, so components read and write settings at the moment of
/// use: `scene.AddSystem<ScenePreferences>(store)`. The store must outlive the scene.
class ScenePreferences final : public SceneSystem {
 public:
  explicit ScenePreferences(PreferenceStore& store) : store_(store) {}
  PreferenceStore& store() const { return store_; }

 private:
  PreferenceStore& store_;
};

}  // namespace rw
