#pragma once

// A private copy of the shipped content, for tests that break one of its files the way an
// author's slip would and check what the game makes of it.

#include <filesystem>
#include <string_view>

#include "support/temp_directory.h"

namespace rw::testing {

/// The shipped content copied to `directory`/content.
std::filesystem::path CopyOfShippedContent(const TempDirectory& directory);

/// Replaces the first `authored` in `file` by `typed`; false, leaving the file alone, when
/// the file does not hold `authored`.
bool ReplaceInFile(const std::filesystem::path& file, std::string_view authored,
                   std::string_view typed);

}  // namespace rw::testing
