/*
 * Holds the ordered scene names, where a name's position is its build index, and reads them from
 * JSON. Load checks shape, entries and duplicates itself and returns problems as a ContentError,
 * then passes the names to the constructor, which throws on duplicates for callers that build a
 * list directly.
 */
#include <set>
#include <stdexcept>

#include "platform/content/failure.h"
#include "platform/content/files.h"
#include "platform/scene_loading.h"

namespace rw {

BuildList::BuildList(std::vector<std::string> scenes) : scenes_(std::move(scenes)) {
  // The views point into scenes_, which must not change while this set is in use.
  std::set<std::string_view> seen;
  for (const std::string& name : scenes_) {
    if (!seen.insert(name).second) {
      throw std::invalid_argument("scene \"" + name + "\" is in the build list twice");
    }
  }
}

ContentResult<BuildList> BuildList::Load(const std::filesystem::path& contentDirectory) {
  const std::string label = "scenes/build_list.json";
  try {
    const nlohmann::json document = content::ParseJson(
        content::ReadTextFile(contentDirectory / "scenes" / "build_list.json", label), label,
        content::JsonShape::kPlain);
    // The size test refuses extra keys beside "scenes".
    const bool shaped = document.is_object() && document.size() == 1 &&
                        document.contains("scenes") && document["scenes"].is_array();
    if (!shaped) {
      content::Fail(ContentError::Kind::kInvalid,
                    label + ": a build list is {\"scenes\": [\"Name\", ...]} and nothing else");
    }
    std::vector<std::string> names;
    std::set<std::string> seen;
    for (const nlohmann::json& entry : document["scenes"]) {
      // Each accepted entry adds one name, so the count so far is the zero-based position of this
      // entry.
      const std::string index = std::to_string(names.size());
      if (!entry.is_string()) {
        content::Fail(ContentError::Kind::kInvalid,
                      label + ": entry " + index + " is not a scene name");
      }
      const std::string& name = entry.get_ref<const std::string&>();
      content::SceneFile(contentDirectory, name);  // refuses names that leave the folder
      // Caught here so that a duplicate becomes a ContentError; the constructor's
      // std::invalid_argument would pass the catch below.
      if (!seen.insert(name).second) {
        content::Fail(ContentError::Kind::kInvalid,
                      label + ": scene " + content::Quoted(name) + " is listed twice");
      }
      names.push_back(name);
    }
    return BuildList(std::move(names));
  } catch (const content::LoadFailure& failure) {
    // Only a refused name gets the file label put in front; other messages are returned unchanged.
    ContentError error = failure.error;
    if (error.kind == ContentError::Kind::kRefusedName)
      error.message = label + ": " + error.message;
    return error;
  }
}

int BuildList::IndexOf(std::string_view name) const {
  for (std::size_t i = 0; i < scenes_.size(); ++i) {
    if (scenes_[i] == name) return static_cast<int>(i);
  }
  return -1;
}

const std::string* BuildList::NameAt(int index) const {
  if (index < 0 || static_cast<std::size_t>(index) >= scenes_.size()) return nullptr;
  // The pointer leads into the list itself and is valid only as long as the list is.
  return &scenes_[static_cast<std::size_t>(index)];
}

}  // namespace rw
