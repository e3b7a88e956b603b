/*
 * Maps scene and template names to paths under the content directory, then reads and parses the
 * files. Names are judged as text alone, before the file system is asked. Each failure is thrown
 * with a kind that tells a refused name, a missing file, broken JSON and an unusable number apart.
 */
#include "platform/content/files.h"

#include <fstream>
#include <sstream>

#include "platform/content/failure.h"

namespace rw::content {
namespace {

constexpr std::string_view kJsonExtension = ".json";

bool EndsWith(std::string_view text, std::string_view suffix) {
  // The size is compared first, as the subtraction would wrap around for a shorter text.
  return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

// Only a whole "." or ".." is refused; "a..b" passes. The empty case covers "a//b" and a trailing
// slash.
bool SafeSegment(std::string_view segment) {
  return !segment.empty() && segment != "." && segment != ".." &&
         segment.find('\\') == std::string_view::npos &&
         segment.find('\0') == std::string_view::npos;
}

}  // namespace

std::filesystem::path SceneFile(const std::filesystem::path& contentDirectory,
                                std::string_view name) {
  const bool refused = name.empty() || name.front() == '.' ||
                       name.find_first_of(std::string_view("/\\\0", 3)) != std::string_view::npos;
  if (refused) {
    Fail(ContentError::Kind::kRefusedName,
         "scene name " + Quoted(name) +
             " refused: a scene is named by its file name in content/scenes, without folders");
  }
  return contentDirectory / "scenes" / (std::string(name) + std::string(kJsonExtension));
}

std::filesystem::path TemplateFile(const std::filesystem::path& contentDirectory,
                                   std::string_view path, std::string* key) {
  std::string_view stem = path;
  // "a" and "a.json" share the key "a"; ".json" alone leaves an empty stem and is refused.
  if (EndsWith(stem, kJsonExtension)) stem.remove_suffix(kJsonExtension.size());
  bool safe = !stem.empty() && stem.front() != '/';
  // For "a/b" start goes 0, 2, 4 and stops beyond size 3. The <= lets "a/" test the empty segment
  // after its slash.
  for (std::size_t start = 0; safe && start <= stem.size();) {
    std::size_t slash = stem.find('/', start);
    if (slash == std::string_view::npos) slash = stem.size();
    safe = SafeSegment(stem.substr(start, slash - start));
    start = slash + 1;
  }
  if (!safe) {
    Fail(ContentError::Kind::kRefusedName,
         "template path " + Quoted(path) +
             " refused: use a slash-separated path inside content/templates without \".\" or "
             "\"..\"");
  }
  if (key) *key = std::string(stem);
  return contentDirectory / "templates" / (std::string(stem) + std::string(kJsonExtension));
}

std::string ReadTextFile(const std::filesystem::path& file, std::string_view label) {
  // Binary mode keeps line endings as stored.
  std::ifstream in(file, std::ios::binary);
  std::error_code error;
  // Opening a directory can succeed on some platforms, so it is tested separately.
  if (!in || std::filesystem::is_directory(file, error)) {
    Fail(ContentError::Kind::kMissingFile, std::string(label) + ": file not found");
  }
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

nlohmann::json ParseJson(std::string_view text, std::string_view label, JsonShape shape) {
  JsonFault fault;
  std::optional<nlohmann::json> document = ParseJsonText(text, shape, fault);
  if (!document) {
    if (fault.malformed) {
      Fail(ContentError::Kind::kMalformed,
           std::string(label) + ": " + fault.Position() + ": malformed JSON: " + fault.reason);
    }
    Fail(ContentError::Kind::kInvalid, std::string(label) + ": " + fault.Message());
  }
  return std::move(*document);
}

}  // namespace rw::content
