#pragma once

// Scene and template files: JSON under the content directory, read against the component
// registry. A scene is content/scenes/<Name>.json, a template content/templates/<path>.json.
//
//   {"objects": [
//     {"name": "HUD", "children": [{"name": "Health", "children": [{"name": "Text"}]}]},
//     {"name": "Player", "id": "player", "tag": "Player", "layer": 8, "active": true,
//      "transform": {"position": [0, 1, 0], "rotation": [0, 90, 0], "scale": [1, 1, 1]},
//      "components": [{"type": "Player", "enabled": true,
//                      "fields": {"health": 100, "healthText": "@HUD/Health/Text"}}],
//      "children": []},
//     {"template": "zombies/walker", "name": "Walker 1",
//      "transform": {"position": [4, 0, 9]},
//      "components": [{"type": "Zombie", "fields": {"health": 50}}],
//      "overrides": {"Head": {"components": [{"type": "HitBox", "fields": {"damage": 2}}]}}}
//   ]}
//
// A template file holds one object in the same form. References are "@path" (names from
// the scene's top level, or from the template's root; "@" alone is a template's root) or
// "#id" (an object's "id" within the same file); a reference to a component takes the
// first component of the field's type on that object, or {"ref": "@path", "index": n} for
// the n-th. On a template instance, "components" entries change the fields of the
// instance root's component of that type (the index-th with "index"), or add one; an
// "overrides" entry does the same to the descendant at that path.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "platform/scene.h"
#include "platform/schema.h"

namespace rw {

/// ROTWALKER_CONTENT_DIR: the repository's content/ directory.
std::filesystem::path DefaultContentDirectory();

struct ContentError {
  enum class Kind {
    kRefusedName,  ///< a scene name or template path that would leave its folder
    kNoSuchScene,  ///< no file for the scene name
    kMissingFile,  ///< a template or asset a file names
    kMalformed,    ///< not JSON; the message has the line and column
    kInvalid,      ///< JSON that does not describe valid content
  };
  Kind kind = Kind::kInvalid;
  /// One line naming the file, the object path and the field where they apply.
  std::string message;
};

/// A value, or the error that prevented it.
template <class T>
class ContentResult {
 public:
  ContentResult(T value) : state_(std::move(value)) {}
  ContentResult(ContentError error) : state_(std::move(error)) {}

  bool ok() const { return std::holds_alternative<T>(state_); }
  /// Only when ok().
  T& value() { return std::get<T>(state_); }
  /// Only when not ok().
  const ContentError& error() const { return std::get<ContentError>(state_); }

 private:
  std::variant<T, ContentError> state_;
};

/// A scene read and checked, ready to be created in pieces.
class PreparedScene {
 public:
  virtual ~PreparedScene() = default;

  /// Objects plus components: the units of Build's budget.
  virtual std::size_t workCount() const = 0;
  virtual std::size_t workDone() const = 0;
  /// Creates up to `budget` (> 0) more objects or components in `scene`, as dormant
  /// objects whose top-level ones stay inactive until Awaken, then sets every field once
  /// all exist. Returns true when the scene is complete.
  virtual bool Build(Scene& scene, std::size_t budget) = 0;
  /// Activates the top-level objects as authored and runs OnCreate and OnEnable of the
  /// active ones in file order. Call once, after Build has returned true.
  virtual void Awaken(Scene& scene) = 0;
  /// The scene's top-level objects once built.
  virtual const std::vector<ObjectId>& roots() const = 0;
};

/// Reads content files. Templates are loaded once and shared; the registry must outlive
/// the library.
class ContentLibrary {
 public:
  explicit ContentLibrary(const ComponentRegistry& registry,
                          std::filesystem::path directory = DefaultContentDirectory());
  ~ContentLibrary();
  ContentLibrary(const ContentLibrary&) = delete;
  ContentLibrary& operator=(const ContentLibrary&) = delete;

  const std::filesystem::path& directory() const;
  const ComponentRegistry& registry() const;
  /// The sounds, animator controllers, materials and profiles this content's fields name.
  Assets& assets();

  /// content/templates/<path>.json; `path` is slash-separated, ".json" optional.
  ContentResult<TemplateRef> LoadTemplate(std::string_view path);

  /// Reads and checks content/scenes/<name>.json without touching any scene. A name with
  /// a path separator or "..", or one that is empty, is refused.
  ContentResult<std::unique_ptr<PreparedScene>> PrepareScene(std::string_view name);
  /// The same for scene JSON held in memory; `fileLabel` names it in messages.
  ContentResult<std::unique_ptr<PreparedScene>> PrepareSceneText(std::string_view text,
                                                                 std::string fileLabel);

  /// Prepares, builds and awakens a scene at once, adding it to what `scene` holds.
  /// On error the scene is left as it was.
  std::optional<ContentError> LoadScene(Scene& scene, std::string_view name);
  std::optional<ContentError> LoadSceneText(Scene& scene, std::string_view text,
                                            std::string fileLabel);

  class Impl;

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace rw
