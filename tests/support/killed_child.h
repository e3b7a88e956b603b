#pragma once

// Crash-safety tests: work done in a child process that is killed without warning.

#include <chrono>
#include <functional>

namespace rw::testing {

/// Tells the parent that a unit of work has finished; `unit` is the caller's own count.
using ReportFinished = std::function<void(int unit)>;

/// Forks a child that runs `work` until killed; `work` never returns and calls its
/// argument after each finished unit. Once the child has reported `reportsBeforeKill`
/// units (> 0) and `pause` has passed, the child gets SIGKILL. Returns the last unit it
/// reported before it died. Throws std::runtime_error when the child could not be
/// started, stopped reporting early, or ended before it was killed.
int RunUntilKilled(const std::function<void(const ReportFinished&)>& work, int reportsBeforeKill,
                   std::chrono::microseconds pause);

}  // namespace rw::testing
