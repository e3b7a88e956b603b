#pragma once

// Finding and reading content files, refusing names that would leave their folder.

#include <filesystem>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/content/json_text.h"

namespace rw::content {

/// content/scenes/<name>.json. Throws LoadFailure (kRefusedName) for an empty name, a
/// name with a path separator, or one starting with a dot.
std::filesystem::path SceneFile(const std::filesystem::path& contentDirectory,
                                std::string_view name);
/// content/templates/<path>.json for a slash-separated path with or without ".json".
/// Throws LoadFailure (kRefusedName) for absolute paths, backslashes and "." or ".."
/// segments. Also gives the canonical key the path is cached under.
std::filesystem::path TemplateFile(const std::filesystem::path& contentDirectory,
                                   std::string_view path, std::string* key);

/// The file's text. Throws LoadFailure (kMissingFile) naming `label`.
std::string ReadTextFile(const std::filesystem::path& file, std::string_view label);
/// Throws LoadFailure with the line and column of the first error: kMalformed for broken
/// text, kInvalid for a number beyond the range of doubles, named in the shape's words.
nlohmann::json ParseJson(std::string_view text, std::string_view label, JsonShape shape);

}  // namespace rw::content
