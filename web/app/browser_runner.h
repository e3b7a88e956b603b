#pragma once

#include <ostream>

#include "app/options.h"

namespace rw {

/// Starts the game on the page's canvas, on the first scene of the build list, and hands
/// the frames to the browser: each animation frame steps the scene once with the real
/// time since the last. Returns at once; a non-zero result is an exit code after `err`
/// has said why the game could not start.
int StartInBrowser(const Options& options, std::ostream& out, std::ostream& err);

}  // namespace rw
