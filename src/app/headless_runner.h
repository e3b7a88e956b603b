#pragma once

#include <functional>
#include <ostream>

#include "app/options.h"

namespace rw {

class Scene;

/// Steps the game at the fixed frame time as fast as the machine allows and reports
/// what it ran. Returns the process exit code. `afterFrame`, when given, is called after
/// every frame (a benchmark counting what each frame costs).
int RunHeadless(const Options& options, std::ostream& out, std::ostream& err,
                const std::function<void(const Scene&)>& afterFrame = {});

}  // namespace rw
