#pragma once

#include <ostream>

#include "app/options.h"

namespace rw {

/// Steps the game at the fixed frame time as fast as the machine allows and reports
/// what it ran. Returns the process exit code.
int RunHeadless(const Options& options, std::ostream& out, std::ostream& err);

}  // namespace rw
