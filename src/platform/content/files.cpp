#include "platform/content/files.h"

#include <fstream>
#include <sstream>

#include "platform/content/failure.h"

namespace rw::content {
namespace {

constexpr std::string_view kJsonExtension = ".json";

bool EndsWith(std::string_view text, std::string_view suffix) {
  return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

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
  if (EndsWith(stem, kJsonExtension)) stem.remove_suffix(kJsonExtension.size());
  bool safe = !stem.empty() && stem.front() != '/';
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
  std::ifstream in(file, std::ios::binary);
  std::error_code error;
  if (!in || std::filesystem::is_directory(file, error)) {
    Fail(ContentError::Kind::kMissingFile, std::string(label) + ": file not found");
  }
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

nlohmann::json ParseJson(std::string_view text, std::string_view label) {
  try {
    return nlohmann::json::parse(text);
  } catch (const nlohmann::json::parse_error& error) {
    // The library counts the byte after the fault; report the line and column of the
    // character the reader stopped at.
    const std::size_t offset = error.byte == 0 ? 0 : std::min(error.byte - 1, text.size());
    std::size_t line = 1, column = 1;
    for (std::size_t i = 0; i < offset; ++i) {
      if (text[i] == '\n') {
        ++line;
        column = 1;
      } else {
        ++column;
      }
    }
    std::string reason = error.what();
    // "[json.exception.parse_error.101] parse error at line 2, column 3: syntax error ..."
    if (std::size_t colon = reason.find(": "); colon != std::string::npos) {
      reason = reason.substr(colon + 2);
    }
    Fail(ContentError::Kind::kMalformed, std::string(label) + ": line " + std::to_string(line) +
                                             ", column " + std::to_string(column) +
                                             ": malformed JSON: " + reason);
  }
}

}  // namespace rw::content
