#pragma once

#include <ostream>

#include "app/options.h"

namespace rw {

/// Prints "<build index> <scene name>" per line of the content's build list. Returns the
/// process exit code.
int PrintSceneList(const Options& options, std::ostream& out, std::ostream& err);

}  // namespace rw
