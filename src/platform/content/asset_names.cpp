/*
 * Accepts names by explicit character ranges, whatever the locale; dots and slashes fail, so "a/b"
 * and ".." are refused.
 */
#include "platform/content/asset_names.h"

#include <algorithm>

namespace rw::content {

bool IsPlainAssetName(std::string_view name) {
  return !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '-';
  });
}

}  // namespace rw::content
