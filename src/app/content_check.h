#pragma once

// The content checker: every scene and template read, built without being played, and
// checked by the loader and by each component's own CheckContent, so that authors see all
// their faults at once instead of one per play.

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "app/options.h"
#include "platform/schema.h"

namespace rw {

/// Every problem in the content under `directory`, one line each as
/// "file: object path: Component.field: what is wrong", in a stable order. A file the
/// loader refuses gives the loader's first error for it.
std::vector<std::string> FindContentProblems(const ComponentRegistry& registry,
                                             const std::filesystem::path& directory);

/// `--check-content`: prints the problems on `err`; 0 when there are none, else 1.
int RunContentCheck(const Options& options, std::ostream& out, std::ostream& err);

}  // namespace rw
