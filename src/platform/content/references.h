#pragma once

#include <string>
#include <string_view>

#include "platform/content/blueprint.h"

namespace rw::content {

/// The object a reference text ("@path" or "#id") names, seen from `owner` in the file
/// `scope`; null with `error` set when it names none.
const ObjectBlueprint* ResolveReference(std::string_view text, const ObjectBlueprint& owner,
                                        const Scope& scope, std::string& error);

}  // namespace rw::content
