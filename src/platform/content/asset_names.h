#pragma once

// Names of assets that live one per file in a content folder (sounds, animator controllers).

#include <string_view>

namespace rw::content {

/// Whether `name` is non-empty and uses only ASCII letters, digits, '_' and '-'. Such a
/// name is a plain file stem, so one taken from content can never leave its folder.
bool IsPlainAssetName(std::string_view name);

}  // namespace rw::content
