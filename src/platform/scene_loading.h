#pragma once

// Changing scenes: the build list of scene names and their indices, and a loader that
// replaces the running scene's objects over several frames while the game shows progress.

#include <deque>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/content.h"
#include "platform/scene.h"

namespace rw {

/// The scenes a build ships, in build index order, from content/scenes/build_list.json:
/// {"scenes": ["MenuScene", "Tutorial", ...]}.
class BuildList {
 public:
  BuildList() = default;
  /// Names must be unique; throws std::invalid_argument otherwise.
  explicit BuildList(std::vector<std::string> scenes);

  static ContentResult<BuildList> Load(const std::filesystem::path& contentDirectory);

  /// -1 when the scene is not in the list.
  int IndexOf(std::string_view name) const;
  /// Null when the index is outside the list.
  const std::string* NameAt(int index) const;
  const std::vector<std::string>& scenes() const { return scenes_; }

 private:
  std::vector<std::string> scenes_;
};

/// A scene load in progress, as seen by the game (the loading screen polls it).
class SceneLoadOperation {
 public:
  /// 0 to 1: the share of reading, checking and creating done so far.
  float progress() const { return progress_; }
  /// The load has ended: the scene replaced the old one, or it failed.
  bool done() const { return done_; }
  /// The load ended without changing anything; `error()` says why.
  bool failed() const { return error_.has_value(); }
  const std::string& error() const;
  const std::string& sceneName() const { return sceneName_; }
  /// -1 for a scene outside the build list.
  int buildIndex() const { return buildIndex_; }

 private:
  friend class SceneLoader;
  std::string sceneName_;
  int buildIndex_ = -1;
  float progress_ = 0;
  bool done_ = false;
  std::optional<std::string> error_;
};

/// The scene service that changes scenes. A requested load starts at the next frame and
/// advances once per frame: it reads and checks the file, creates the new objects hidden
/// and dormant, a share of the work per frame, then removes every object not kept across
/// scenes and, on the following frame, wakes the new ones in file order. Requests made
/// while one runs wait their turn. A failed load logs its error and leaves the scene as it
/// was. The content library must outlive the loader.
class SceneLoader final : public SceneSystem {
 public:
  /// `workPerFrame`: objects or components created per frame, > 0.
  SceneLoader(Scene& scene, ContentLibrary& content, BuildList buildList,
              std::size_t workPerFrame = 400);

  /// The scene's loader, or null when the run changes no scenes (tools, most tests).
  static SceneLoader* Of(const Scene& scene);

  std::shared_ptr<const SceneLoadOperation> LoadAsync(std::string_view sceneName);
  /// An index outside the build list gives an operation that has already failed.
  std::shared_ptr<const SceneLoadOperation> LoadAsync(int buildIndex);
  /// Builds the scene into the running one at once, for start-up; returns the error if
  /// it cannot be loaded, in which case nothing changed.
  std::optional<ContentError> LoadNow(std::string_view sceneName);

  /// -1 before the first load and for scenes outside the build list.
  int activeSceneBuildIndex() const { return activeBuildIndex_; }
  const std::string& activeSceneName() const { return activeName_; }
  const BuildList& buildList() const { return buildList_; }
  bool loading() const { return !queue_.empty(); }

  void PollInput() override;

 private:
  enum class Stage { kPrepare, kBuild, kSwitch, kAwaken };
  struct Job {
    std::shared_ptr<SceneLoadOperation> operation;
    Stage stage = Stage::kPrepare;
    std::unique_ptr<PreparedScene> prepared;
  };

  void Advance(Job& job);
  void Finish(Job& job, std::optional<std::string> error);
  void Activate(const SceneLoadOperation& operation);

  Scene& scene_;
  ContentLibrary& content_;
  BuildList buildList_;
  std::size_t workPerFrame_;
  std::deque<Job> queue_;
  int activeBuildIndex_ = -1;
  std::string activeName_;
};

}  // namespace rw
