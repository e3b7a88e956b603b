#pragma once

#include <ostream>

#include "app/options.h"

namespace rw {

/// Opens the game window on the scene the headless run would start with, and runs frames
/// at the target frame rate until it is closed. The game stands still while the window
/// is out of focus or minimised; F12 writes a PNG screenshot into the data directory.
/// Returns the process exit code.
int RunWindowed(const Options& options, std::ostream& out, std::ostream& err);

}  // namespace rw
